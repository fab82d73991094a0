#pragma once
// Straightens the touched zone once it has slid down the hair.

#include "tools/IronScript.h"

namespace quorvel {

class StraightScript : public IronScript {
protected:
    HairManagerScript::HAIRSTATE ironStyle() const override {
        return HairManagerScript::HAIRSTATE::STRAIGHT;
    }
    const char* ironSound() const override { return "straight"; }
};

}  // namespace quorvel
