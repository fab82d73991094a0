#pragma once
// Marks a headband template with its item index.

#include "engine/scene/Behaviour.h"

namespace quorvel {

class AccHeadbandScript : public Behaviour {
public:
    int idx = 0;
};

}  // namespace quorvel
