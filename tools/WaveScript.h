#pragma once
// Waves the touched zone once it has slid down the hair.

#include "tools/BaseObjectScript.h"

namespace quorvel {

class WaveScript : public BaseObjectScript {
public:
    Handle<GameObject> centerPos;
    void init() override;
    void touchEvent() override;
    void showEffect() override;
    void runAction(GameObject* piece) override;
    void runEnd() override;
};

}  // namespace quorvel
