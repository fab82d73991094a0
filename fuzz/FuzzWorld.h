#pragma once
// What every fuzz target shares: the game's registry, a headless engine whose resources come
// from a scratch folder first and the game's own folders after, and no log output.

#include "engine/core/Json.h"
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Engine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quorvel::fuzz {

class FuzzWorld {
public:
    // `gameRoots`: the game's resources stand behind the scratch folder. Off for targets that
    // clear the caches every run and must not decode the game's art again each time.
    static FuzzWorld& get(bool gameRoots = true);

    HeadlessHost& host() { return *host_; }
    Engine& engine() { return host_->engine(); }
    // The scratch folder; `write` puts a file under it (relative path).
    const std::string& root() const { return root_; }
    std::string write(const std::string& rel, const uint8_t* data, size_t size);

private:
    explicit FuzzWorld(bool gameRoots);
    Registry registry_;
    std::string root_;
    std::unique_ptr<HeadlessHost> host_;
};

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Reads the input as the JSON file at `path` and, when it parses, hands it to
// `load(document, path, error)`.
template <class Load>
int loadJson(const uint8_t* data, size_t size, const std::string& path, Load&& load) {
    DataError err;
    if (auto doc = parseJson(text(data, size), path, err)) load(*doc, path, err);
    return 0;
}

}  // namespace quorvel::fuzz
