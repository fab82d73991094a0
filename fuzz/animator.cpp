// Animator controllers with their clips, curves and events.
#include "engine/animation/AnimatorControllerData.h"
#include "fuzz/FuzzWorld.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DataError err;
    auto doc = parseJson(fuzz::text(data, size), "animations/Fuzz.json", err);
    if (doc) loadAnimatorController(*doc, "animations/Fuzz.json", err);
    return 0;
}
