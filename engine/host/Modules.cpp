#include "engine/host/HeadlessHost.h"
#include "engine/physics/Collider2D.h"

namespace quorvel {

void installEngineModules(Engine& engine, bool headless) {
    installPhysics(engine);
    (void)headless;
}

}  // namespace quorvel
