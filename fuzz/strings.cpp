// String tables: the locale list and the texts, as the localisation service loads them.
#include "engine/localization/Localization.h"
#include "fuzz/FuzzWorld.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld& w = fuzz::FuzzWorld::get(false);
    w.write("localization/Fuzz.json", data, size);
    Localization& l = Localization::instance();
    l.initialize(w.engine(), {"Fuzz"}, "en");
    l.waitUntilInitialized();
    return 0;
}
