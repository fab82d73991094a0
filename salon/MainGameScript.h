#pragma once
// The salon's scene manager: builds the customer's hairstyle, runs the four kit groups, holds the
// lock the tools test before reacting, shakes the washing tool that is due, opens and closes the
// item popups, and shows the ending.

#include "engine/scene/SceneLoader.h"
#include "framework/BaseManagerScript.h"
#include "hair/HairManagerScript.h"
#include "hair/KitPopupHost.h"

#include <array>
#include <string>
#include <vector>

namespace quorvel {

class KitTool;

class GameObject;
class Image;
class ColorScript;
class EquipVisualComponent;

class MainGameScript : public BaseManagerScript, public KitPopupHost {
public:
    enum class GAMEGROUP { STEP1 = 0, STEP2 = 1, STEP3 = 2, STEP4 = 3 };
    enum class GAMESTATE {
        NONE = 0,
        SHAMPOO = 1,
        SHOWER = 2,
        DRYER = 3,
        SCISSORS = 4,
        HAIRGROWTHSOLUTION = 5,
        STRAIGHTERNER = 6,
        STYLING = 7,
        DYEING = 8,
        DECO = 9
    };
    enum class MAINGAMESTATE { NONE = 0, STAY = 1, RUNNING = 2 };

    GAMEGROUP gameGroup = GAMEGROUP::STEP1;
    GAMESTATE gameState = GAMESTATE::NONE;
    Handle<GameObject> ScissorsObject;
    Handle<GameObject> curHairObject;
    // What the item popups ask of the salon.
    GameObject* hairObject() const override;
    bool isTool(const GameObject& handler) const override;
    std::vector<Prefab> styleObjects;
    bool isPopup = false;
    int pointerID = 0;
    std::vector<Handle<GameObject>> chairObjects;
    Handle<GameObject> BtnKitNext;
    Handle<GameObject> BtnKitPrev;
    Handle<GameObject> ResultBtnObject;
    Handle<GameObject> popupStoreExit;
    std::vector<Handle<GameObject>> kitPopups;
    Handle<GameObject> readyKitObject;
    std::vector<Handle<GameObject>> KitObjects;
    Handle<GameObject> ShampooPos;
    std::vector<Handle<GameObject>> checkObject;
    Handle<ColorScript> ColorObject;
    Handle<Image> DyeSample;
    Handle<EquipVisualComponent> pela;
    Handle<GameObject> TouchEffect;
    Handle<GameObject> EndingEffect;
    Prefab crashPointEffect;
    std::vector<Handle<GameObject>> resultButtons;
    Handle<GameObject> BGObject;
    Handle<GameObject> EndingBGObject;
    Handle<GameObject> PropsObject;  // the salon's tappable props, put away for the ending
    std::array<bool, 3> Kit1Success{false, false, false};
    MAINGAMESTATE mainGameState = MAINGAMESTATE::NONE;
    bool bShaking = false;
    float ShakeTime = 0;
    float ShakeEndTime = 2.0f;
    bool bDelay = false;

    void Awake() override;
    void Update() override;

    void OnOpeningEnd();
    void OnKitNextButton();
    void OnKitPrevButton() {}
    void btnEnding();
    // The customer's reaction (CustomerReaction on the figure `pela`), if she has one.
    void customerReacts(const std::string& reaction) override;
    // Her reaction to the washing tool of the current step while it works on a foam spot.
    void washReaction();
    void onBackButton();
    void OnHomeBtn();
    void OnCameraBtn() {}
    void callbackPopup(int reval);
    void kitPopupOpen(int idx);
    bool isKitPopupOpen(int idx);
    void openKitPopup(int idx);
    void closeKitPopup(int idx);
    void startShake(int val);
    // A tool refused out of turn says "not yet", and the tool that is due shakes: the washing
    // tool of the step, or the one the refused tool waits for (the dye bottle for the comb).
    void notYet(KitTool& refused);
    // The washing table's tool that is not the one due now (touched before or after its turn).
    bool isOutOfTurn(const GameObject& tool) const;
    void stopShake(int val);
    void checkKit1success(int idx);
    void initShampooPos();
    void switchDragDrop(int kitGroupNum, int idx, bool onoff);
    // The washing table's tool `tool` has its turn: it can be dragged, the step is `state`,
    // and it shakes.
    void washingTurn(int tool, GAMESTATE state);
    void showBtnNext(bool val);
    void curKitInitorg_pos();
    void kitInitorg_pos(int idx);
    void changeMat(int kind);
    void initHairSetting(HairManagerScript::HAIRKIND Kind, int Grade,
                         HairManagerScript::HAIRSTATE Style);
    void cameraButtons(bool bShow);
    void setState(MAINGAMESTATE mgs) { mainGameState = mgs; }
    bool isObjectInteractive();
    bool isCanvasInteractive();

    void TransitionOpenCallback() override;
    void TransitionCloseCallback() override;
    void callFunction(const std::string& funcName) override { (void)funcName; }

protected:
    void init() override;

private:
    // The washing table's tool whose turn it is (gameState - 1), or null.
    GameObject* dueWashingTool() const;
    // Plays "shake" on a tool for one round of the shake, then puts it back at rest.
    Routine shakeOnce(Handle<GameObject> tool);
    void tableInitorg_pos(int idx);
};

}  // namespace quorvel
