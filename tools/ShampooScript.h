#pragma once
// Washing tool: foam while dragged, hands the turn to the shower.

#include "tools/BaseObjectScript.h"

namespace quorvel {

class ShampooScript : public BaseObjectScript {
public:
    void nextStep() override;
};

}  // namespace quorvel
