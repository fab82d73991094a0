#pragma once
// The customer select menu's manager: five stage buttons, the dressed figure, the way on to
// the salon, the settings popup and the quit confirmation on the back key.

#include "character/EquipVisualComponent.h"
#include "framework/BaseManagerScript.h"

#include <vector>

namespace quorvel {

class MenuScript : public BaseManagerScript {
public:
    Handle<GameObject> PopupExit;
    Handle<GameObject> PopupSet;
    Handle<EquipVisualComponent> pela;
    std::vector<Handle<GameObject>> StageButtons;  // stage order 0 to 4
    int preGameStage = -1;

    void selectStage(int StageNum);
    void changeMenu();
    void StartGame();
    void OnBtnExit();
    void onBtnSet();
    void callbackPopup(int reval);
    void OnBtnLeft() {}
    void OnBtnRight() {}

    void Start() override;
    void Update() override;

protected:
    void init() override;
    void TransitionCloseCallback() override;
    void TransitionOpenCallback() override;
};

}  // namespace quorvel
