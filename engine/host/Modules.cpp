#include "engine/host/HeadlessHost.h"

namespace quorvel {

void installEngineModules(Engine& engine, bool headless) {
    (void)engine;
    (void)headless;
}

}  // namespace quorvel
