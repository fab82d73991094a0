#pragma once

#include "engine/scene/World.h"

#include <string>
#include <vector>

namespace quorvel {

// What every host hands to the engine it makes; each host's Config extends it.
struct HostConfig {
    std::string dataDir;                     // empty: settings kept in memory
    std::vector<std::string> resourceRoots;  // empty: the built-in roots
    unsigned seed = 0;

    EngineOptions engineOptions(bool headless) const {
        EngineOptions o;
        o.dataDir = dataDir;
        o.headless = headless;
        o.seed = seed;
        o.resourceRoots = resourceRoots;
        return o;
    }
};

}  // namespace quorvel
