#pragma once
// The dye bottle: a tap opens the colour popup.

#include "tools/BaseObjectScript.h"

namespace quorvel {

class DyeScript : public BaseObjectScript {
public:
    void touchEvent() override;
};

}  // namespace quorvel
