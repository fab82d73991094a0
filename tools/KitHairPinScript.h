#pragma once
// The hairpin kit: a tap opens the hairpin popup.

#include "tools/BaseObjectScript.h"

namespace quorvel {

class KitHairPinScript : public BaseObjectScript {
public:
    void touchEvent() override;
};

}  // namespace quorvel
