/*
 * Hooks particles and trails into an engine's animate, afterPhysics and shutdown callbacks,
 * remembering that engine so a repeated call for it adds nothing.
 */
#include "engine/particles/Particles.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

namespace quorvel {

namespace {
const World* gInstalledIn = nullptr;
}

void installParticles(World& engine) {
    if (gInstalledIn == &engine) return;
    gInstalledIn = &engine;
    World* e = &engine;
    engine.hooks().animate.push_back([e](float dt) {
        ParticleSystem::advanceAll(dt);
        TrailRenderer::recordAll(e->time());
    });
    engine.hooks().afterPhysics.push_back([] { ParticleSystem::checkAllTriggers(); });
    // Without this, a later World built at the same address would be taken for already installed.
    engine.hooks().shutdown.push_back([] { gInstalledIn = nullptr; });
}

}  // namespace quorvel
