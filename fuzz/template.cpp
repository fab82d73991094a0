// Template files: one object, built as a scene of that object would build it.
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzWorld.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld& w = fuzz::FuzzWorld::get();
    return fuzz::loadJson(data, size, "prefabs/Fuzz.json", [&](auto& doc, auto& path, auto& err) {
        Json scene = {{"objects", Json::array({std::move(doc)})}};
        w.engine().loader().buildScene(scene, path, "Fuzz", err);
    });
}
