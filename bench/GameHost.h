#pragma once
// A headless host of its own with the game's types registered (the registry outlives the host).

#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "tests/support/GameTypes.h"

#include <memory>

namespace quorvel::bench {

struct GameHost {
    Registry registry;
    std::unique_ptr<HeadlessHost> host;
    explicit GameHost(const HeadlessHost::Config& c = {}) {
        testing::registerGameTypes(registry);
        host = std::make_unique<HeadlessHost>(registry, c);
    }
    // One that draws, with nothing else set.
    static HeadlessHost::Config drawing() {
        HeadlessHost::Config c;
        c.draw = true;
        return c;
    }
};

}  // namespace quorvel::bench
