#pragma once
// Waves the touched zone once it has slid down the hair.

#include "tools/IronScript.h"

namespace quorvel {

class WaveScript : public IronScript {
protected:
    HairManagerScript::HAIRSTATE ironStyle() const override {
        return HairManagerScript::HAIRSTATE::WAVE1;
    }
    const char* ironSound() const override { return "wave"; }
};

}  // namespace quorvel
