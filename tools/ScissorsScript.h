#pragma once
// Cuts the touched zone one grade shorter and slides across the hair.

#include "tools/BaseObjectScript.h"

namespace quorvel {

class ScissorsScript : public BaseObjectScript {
public:
    void showEffect() override;
    void runAction(GameObject* piece) override;
    void runEnd() override;
};

}  // namespace quorvel
