// Scene files: parsing and building every object, component, field and template instance.
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzWorld.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld& w = fuzz::FuzzWorld::get();
    return fuzz::loadJson(data, size, "scenes/Fuzz.json", [&](auto& doc, auto& path, auto& err) {
        w.engine().loader().buildScene(doc, path, "Fuzz", err);
    });
}
