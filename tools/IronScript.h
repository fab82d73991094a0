#pragma once
// The straightener and the wave iron: both slide down the touched zone and, on arrival, give
// it their style.

#include "hair/HairManagerScript.h"
#include "tools/BaseObjectScript.h"

namespace quorvel {

class IronScript : public BaseObjectScript {
public:
    Handle<GameObject> centerPos;
    void showEffect() override;
    void runAction(GameObject* piece) override;
    void runEnd() override;

protected:
    virtual HairManagerScript::HAIRSTATE ironStyle() const = 0;
    // Each iron sounds its own way when it has done its work.
    virtual const char* ironSound() const = 0;
};

}  // namespace quorvel
