/*
 * Registers Animator for data files with its controller and speed as fields, and gives it an
 * execution order of 100.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"

namespace quorvel {

void registerAnimationTypes(Registry& r) {
    r.type<Animator>("Animator")
        .field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .executionOrder(100);
}

}  // namespace quorvel
