// The sound container: clip names to files.
#include "engine/resources/Resources.h"
#include "framework/SoundContainer.h"
#include "fuzz/FuzzWorld.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld& w = fuzz::FuzzWorld::get();
    w.write("sounds/fuzz.json", data, size);
    // The file name is the same on each run, so anything cached from the previous input has to go
    // before loading.
    w.engine().resources().clearCache();
    DataError err;
    SoundContainer::load("sounds/fuzz.json", err);
    return 0;
}
