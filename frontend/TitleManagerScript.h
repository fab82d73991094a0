#pragma once
// The title scene's manager: title art in the player's language, the title music, the way on
// to the menu, the fold-out promotion scroll and the quit confirmation on the back key.

#include "framework/BaseManagerScript.h"
#include "frontend/PromotionLinks.h"

#include <array>
#include <string>

namespace quorvel {

class TitleManagerScript : public BaseManagerScript {
public:
    Handle<GameObject> AdScrollView;
    Handle<GameObject> PopupExit;
    Handle<GameObject> ImgTitle;

    // Links handed to the system by onAdClick, by index, from the promotion data file.
    PromotionLinks links;

    void NextScene();
    // The album of the photos taken.
    void OpenAlbum();
    void openPopupExit();
    void callbackPopup(int reval);
    void OnAdScroll();
    void onAdClick(int idx);
    Routine CheckAnimationState();

    // The art code ("ko", "en", …) for the selected locale's position in the locale list.
    static std::string titleCode();
    // The title art in the chosen language.
    static std::string titlePicture() { return "Title/" + titleCode() + "/T_1"; }

    void Start() override;
    void Update() override;

protected:
    void TransitionCloseCallback() override;
    void TransitionOpenCallback() override;
    void callFunction(const std::string& funcName) override;

private:
    void showTitleArt();
    void hideTilesWithoutLinks();
    Routine showTitleArtWhenReady();
    int scrollVal = 0;  // 1 while the scroll view is open or opening
    RoutineHandle closeWatch_;
};

}  // namespace quorvel
