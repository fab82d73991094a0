// Template files: one object, built as a scene of that object would build it.
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzWorld.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld& w = fuzz::FuzzWorld::get();
    DataError err;
    auto doc = parseJson(fuzz::text(data, size), "prefabs/Fuzz.json", err);
    if (!doc) return 0;
    Json scene = {{"objects", Json::array({std::move(*doc)})}};
    w.engine().loader().buildScene(scene, "prefabs/Fuzz.json", "Fuzz", err);
    return 0;
}
