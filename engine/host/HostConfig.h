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
    bool inlineJobs = false;                // background jobs between frames on the main thread
    std::vector<std::string> stringTables;  // loaded at start when given
    // The platform: one that only records what was asked (tests), or the desktop's own, whose
    // gallery lies in <data folder>/Gallery with `galleryInDataDir`.
    bool recordPlatform = false;
    bool galleryInDataDir = false;

    EngineOptions engineOptions(bool headless) const {
        EngineOptions o;
        o.dataDir = dataDir;
        o.headless = headless;
        o.seed = seed;
        o.resourceRoots = resourceRoots;
        o.inlineJobs = inlineJobs;
        return o;
    }
};

}  // namespace quorvel
