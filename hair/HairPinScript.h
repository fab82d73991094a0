#pragma once
// The hairpin popup: puts the chosen hairpin on the hairstyle (and opens the side popup),
// swaps it, or takes it off when the worn one is chosen again.

#include "hair/BaseKitPopupScript.h"

namespace quorvel {

class SelHairPinScript;

class HairPinScript : public BaseKitPopupScript {
public:
    Handle<GameObject> curHairPinObject;
    Handle<GameObject> SelHairPinObject;  // the side popup (SelHairPinScript)

    // Marks the worn hairpin each time the popup opens.
    void OnEnable() override;
    void selectItem(int idx) override;
    // Closing takes the side popup along, so it never lingers over the ending and the photo.
    void playAni(const std::string& aniName) override;
    // A pin put on while the popup was closing opened the side popup again: it goes too.
    void AniEnd() override;
    void wearHairpin(int idx);
    GameObject* getCurHairpin() const;

protected:
    bool closesOnPressOutside() const override { return true; }
    // The side popup counts as part of this one.
    bool holds(GameObject* pressed) const override;

private:
    SelHairPinScript* sidePopup() const;
};

}  // namespace quorvel
