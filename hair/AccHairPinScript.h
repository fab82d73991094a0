#pragma once
// Marks a hairpin template with its item index; children 0 and 1 are its two parts.

#include "engine/scene/Behaviour.h"

namespace quorvel {

class AccHairPinScript : public Behaviour {
public:
    int idx = 0;
    int Type = 0;
};

}  // namespace quorvel
