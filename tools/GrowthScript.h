#pragma once
// Grows the touched zone one grade longer and slides down the hair.

#include "tools/BaseObjectScript.h"

namespace quorvel {

class GrowthScript : public BaseObjectScript {
public:
    void showEffect() override;
    void runAction(GameObject* piece) override;
    void runEnd() override;
};

}  // namespace quorvel
