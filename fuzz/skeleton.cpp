// Skeletons: bones, slots, skins and animations.
#include "engine/skeleton/SkeletonData.h"
#include "fuzz/FuzzWorld.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DataError err;
    auto doc = parseJson(fuzz::text(data, size), "skeletons/Fuzz.json", err);
    if (doc) loadSkeletonData(*doc, "skeletons/Fuzz.json", err);
    return 0;
}
