// Skeletons: bones, slots, skins and animations.
#include "engine/skeleton/SkeletonData.h"
#include "fuzz/FuzzWorld.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bytes are parsed from memory under this path name; input that is not valid JSON never
    // reaches loadSkeletonData.
    return fuzz::loadJson(data, size, "skeletons/Fuzz.json", [](auto& doc, auto& path, auto& err) {
        loadSkeletonData(doc, path, err);
    });
}
