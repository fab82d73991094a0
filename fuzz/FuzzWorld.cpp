/*
 * Builds one headless engine per process, on first use, and keeps it for later inputs. Scratch
 * resources and saved data live in a folder named after the process id, which is emptied at start
 * and removed at exit; write puts input files there for the engine to read.
 */
#include "fuzz/FuzzWorld.h"

#include "app/GameTypes.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quorvel::fuzz {

// Only the first call's gameRoots counts, as the world is built once.
FuzzWorld& FuzzWorld::get(bool gameRoots) {
    static FuzzWorld world(gameRoots);
    // The run ends without tearing the world down: the engine's statics go in an order its
    // objects were never meant to see. Crashes leave through their own exits, not this one.
    static const std::string scratch = world.root();
    // Registered after world is built, so it runs before world's destructor, and _Exit then keeps
    // that destructor from running.
    static const bool quickExit = std::atexit([] {
                                      std::error_code ec;
                                      std::filesystem::remove_all(scratch, ec);
                                      std::_Exit(0);
                                  }) == 0;
    (void)quickExit;
    return world;
}

FuzzWorld::FuzzWorld(bool gameRoots) {
    namespace fs = std::filesystem;
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    log::setSink([](const std::string&, const std::string&) {});
    root_ = (fs::temp_directory_path() / ("quorvel-fuzz-" + std::to_string(::getpid()))).string();
    fs::remove_all(root_);
    fs::create_directories(root_);
    registerGameTypes(registry_);
    HeadlessHost::Config c;
    c.resourceRoots = {root_};
    if (gameRoots)
        for (const std::string& r : Resources::defaultRoots())
            c.resourceRoots.push_back(r);
    c.dataDir = root_ + "/data";
    host_ = std::make_unique<HeadlessHost>(registry_, c);
}

std::string FuzzWorld::write(const std::string& rel, const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    fs::path p = fs::path(root_) / rel;
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the data is flushed before the
    // path is returned.
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return p.string();
}

}  // namespace quorvel::fuzz
