#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/Collider2D.h"

namespace quorvel {

void installEngineModules(Engine& engine, bool headless) {
    installPhysics(engine);
    installAnimation(engine);
    installAudio(engine, headless);
}

}  // namespace quorvel
