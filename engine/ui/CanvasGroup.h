#pragma once
// Fades and blocks a whole UI subtree.

#include "engine/scene/Behaviour.h"

namespace quorvel {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace quorvel
