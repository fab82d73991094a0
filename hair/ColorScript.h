#pragma once
// The dye colour popup: four swatches of one colour group, a renew button, and the dye sample
// that shows the picked colour.

#include "engine/core/Math.h"
#include "hair/BaseKitPopupScript.h"

namespace quorvel {

class Image;

class ColorScript : public BaseKitPopupScript {
public:
    Handle<Image> ImageDyeComb;  // the dye sample
    int preColorIdx = -1;        // colour group shown last

    void Init();
    // Shows another random group, never the one shown last.
    void renewColor();
    void onRenewBtn();
    void selectItem(int idx) override;

    // Shows group g (0 to 7) on the swatches and marks the one matching the dye sample.
    void showGroup(int g);
    static bool sameColor(Color a, Color b);

protected:
    // Like the accessory popups, a press outside closes it.
    bool closesOnPressOutside() const override { return true; }
};

}  // namespace quorvel
