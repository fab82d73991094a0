/*
 * Plugs the subsystems into one engine in a fixed order, so that particles come after the
 * animators and skeletons that move their emitters. Of these installers only audio is told whether
 * the run is headless; the platform goes by the config's two flags.
 */
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/host/FrameDriver.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Collider2D.h"
#include "engine/services/Platform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toast.h"

namespace quorvel {

void installEngineModules(Engine& engine, const HostConfig& config, bool headless) {
    installPhysics(engine);
    installAnimation(engine);
    installSkeletons(engine);  // after the animators
    installParticles(engine);  // after both: they move the emitters
    installUiEvents(engine);
    installAudio(engine, headless);
    engine.hooks().layout.push_back(Canvas::layoutAll);
    installToast(engine);
    installPlatform(engine, config.recordPlatform, config.galleryInDataDir);
}

}  // namespace quorvel
