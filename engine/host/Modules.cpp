#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Canvas.h"

namespace quorvel {

void installEngineModules(Engine& engine, bool headless) {
    installPhysics(engine);
    installAnimation(engine);
    installAudio(engine, headless);
    engine.hooks().layout.push_back(Canvas::layoutAll);
}

}  // namespace quorvel
