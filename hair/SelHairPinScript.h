#pragma once
// The hairpin side popup: 0 left part, 1 right part, 2 both, 3 close.

#include "hair/BaseKitPopupScript.h"

namespace quorvel {

class SelHairPinScript : public BaseKitPopupScript {
public:
    Handle<GameObject> hairPinObject;  // the hairpin popup (HairPinScript)

    void Init() {}
    void selectItem(int idx) override;
};

}  // namespace quorvel
