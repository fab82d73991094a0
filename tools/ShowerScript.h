#pragma once
// Washing tool: water spray while dragged, hands the turn to the dryer.

#include "tools/BaseObjectScript.h"

namespace quorvel {

class ShowerScript : public BaseObjectScript {
public:
    void nextStep() override;
};

}  // namespace quorvel
