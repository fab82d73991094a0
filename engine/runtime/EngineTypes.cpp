/*
 * Hands one registry to each module's registration function in turn, scene types first; the
 * sequence matters, so a new module's call belongs after those whose types it builds on.
 */
#include "engine/runtime/EngineTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneTypes.h"
#include "engine/skeleton/SkeletonTypes.h"
#include "engine/ui/UiTypes.h"

namespace quorvel {

void registerEngineTypes(Registry& r) {
    registerSceneTypes(r);
    registerPhysicsTypes(r);
    registerRenderTypes(r);
    registerAudioTypes(r);
    registerUiTypes(r);
    registerAnimationTypes(r);
    registerSkeletonTypes(r);
    registerParticleTypes(r);
}

}  // namespace quorvel
