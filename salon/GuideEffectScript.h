#pragma once
// The object a guided object shows as its guide: a sparkle animation or a beating heart.

#include "engine/scene/Behaviour.h"

namespace quorvel {

class SkeletonAnimation;

class GuideEffectScript : public Behaviour {
public:
    Handle<SkeletonAnimation> skeletonGraphic;

    // Kind 0 / number 0: the "Effect1" child plays "effect1"; kind 1 / number 0: the heart
    // child plays "effect" once. Every other combination shows nothing extra.
    void StartEffect(int kind, int num);
    void DestroyEffect();
};

}  // namespace quorvel
