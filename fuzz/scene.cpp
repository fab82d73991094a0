// Scene files: parsing and building every object, component, field and template instance.
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzWorld.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld& w = fuzz::FuzzWorld::get();
    DataError err;
    auto doc = parseJson(fuzz::text(data, size), "scenes/Fuzz.json", err);
    if (doc) w.engine().loader().buildScene(*doc, "scenes/Fuzz.json", "Fuzz", err);
    return 0;
}
