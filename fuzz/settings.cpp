// The stored settings file, read at start and written back.
#include "engine/settings/Settings.h"
#include "fuzz/FuzzWorld.h"

#include <filesystem>

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld& w = fuzz::FuzzWorld::get(false);
    std::error_code ec;
    std::filesystem::remove_all(w.root() + "/data", ec);
    std::string path = w.write("data/settings.json", data, size);
    Settings s(path);
    s.setInt("First", s.getInt("First", 0) + 1);
    s.save();
    return 0;
}
