#pragma once
// Marks the salon's ending effect; it has nothing to do when it shows.

#include "engine/scene/Behaviour.h"

namespace quorvel {

class EndingEffectScript : public Behaviour {
public:
    void OnEnable() override;
};

}  // namespace quorvel
