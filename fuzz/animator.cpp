// Animator controllers with their clips, curves and events.
#include "engine/animation/AnimatorControllerData.h"
#include "fuzz/FuzzWorld.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::loadJson(data, size, "animations/Fuzz.json", [](auto& doc, auto& path, auto& err) {
        loadAnimatorController(doc, path, err);
    });
}
