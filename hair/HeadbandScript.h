#pragma once
// The headband popup: puts the chosen headband on the hairstyle, swaps it, or takes it off
// when the worn one is chosen again.

#include "hair/BaseKitPopupScript.h"

namespace quorvel {

class HeadbandScript : public BaseKitPopupScript {
public:
    Handle<GameObject> curHeadbandObject;

    // Marks the worn headband each time the popup opens.
    void OnEnable() override;
    void selectItem(int idx) override;
    void wearHeadband(int idx);

protected:
    bool closesOnPressOutside() const override { return true; }
};

}  // namespace quorvel
