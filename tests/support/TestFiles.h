#pragma once
// Temporary folders and files for tests that build a small resource tree of their own.

#include "engine/host/HeadlessHost.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quorvel::testing {

// An empty folder named after the running test, so parallel test processes never share one.
inline std::filesystem::path freshTestFolder(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');  // a parameterised test's "Name/2"
    fs::path p =
        fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + test);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// A fixture's folder of scenes, templates and animations under tests/data.
inline std::filesystem::path testData(const std::string& folder) {
    return std::filesystem::path(QUORVEL_TEST_DATA_DIR) / folder;
}

// A host whose resources come from `root` first, then from `more` (fixture folders), then from
// the game's own folders; settings and written files go to root/data.
inline HeadlessHost::Config overlayConfig(const std::filesystem::path& root,
                                          const std::vector<std::filesystem::path>& more = {}) {
    HeadlessHost::Config c;
    c.resourceRoots = {root.string()};
    for (const std::filesystem::path& m : more)
        c.resourceRoots.push_back(m.string());
    for (const std::string& r : Resources::defaultRoots())
        c.resourceRoots.push_back(r);
    c.dataDir = (root / "data").string();
    return c;
}

inline void writeTextFile(const std::filesystem::path& root, const std::string& rel,
                          const std::string& text) {
    std::filesystem::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << text;
}

// Loads a scene by name or file on either host; the error when it fails.
inline ::testing::AssertionResult sceneLoads(FrameDriver& host, const std::string& nameOrPath) {
    DataError err;
    if (host.loadScene(nameOrPath, err)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << err.str();
}

// Saves the host's last frame as a PNG; the error when it cannot.
template <class Host>
::testing::AssertionResult shotSaved(Host& host, const std::string& path) {
    DataError err;
    if (host.saveScreenshot(path, err)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << err.str();
}

// Writes a scene of the given objects (the body of a JSON array) under `root`, loads it and,
// when it loaded, runs one frame.
inline bool loadObjects(HeadlessHost& host, const std::filesystem::path& root,
                        const std::string& objects, DataError& error) {
    writeTextFile(root, "scenes/Test.json", "{ \"objects\": [" + objects + "] }");
    bool ok = host.loadScene("Test", error);
    if (ok) host.step();
    return ok;
}

// The first T on the active object of that name, or null.
template <class T>
T* findComponent(const std::string& name) {
    GameObject* o = find(name);
    return o ? o->getComponent<T>() : nullptr;
}

}  // namespace quorvel::testing
