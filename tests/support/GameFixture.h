#pragma once
// What every headless game test sets up: a type registry, a folder of the test's own resources
// searched before the game's, and a host on them. A fixture extends it: its SetUp calls this
// one, registers its types, writes its files and then starts the host.

#include "engine/host/HeadlessHost.h"
#include "engine/localization/Localization.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Engine.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace quorvel::testing {

class GameFixture : public ::testing::Test {
public:  // tables of cases reach the host through a fixture reference
    Registry registry;
    std::filesystem::path root;  // the test's own resources, in front of the game's
    std::unique_ptr<HeadlessHost> host;

    void SetUp() override { root = freshTestFolder("quorvel"); }
    void TearDown() override {
        host.reset();
        Localization::instance().reset();  // string tables outlive the engine that loaded them
        std::filesystem::remove_all(root);
    }

    // Resources from `root` first, then the game's; settings and written files under root/data.
    HeadlessHost::Config config() const { return overlayConfig(root); }
    // A fresh host; the old one goes first, so only one engine is ever current.
    void startHost(const HeadlessHost::Config& config) {
        host.reset();
        host = std::make_unique<HeadlessHost>(registry, config);
    }
    void startHost() { startHost(config()); }

    Engine& engine() { return host->engine(); }
    void write(const std::string& rel, const std::string& text) { writeTextFile(root, rel, text); }
    // A scene of the given objects (the body of a JSON array), loaded and run for one frame.
    bool load(const std::string& objects, std::string* error = nullptr) {
        return loadObjects(*host, root, objects, error);
    }
    template <class T>
    T* find(const std::string& name) {
        return findComponent<T>(name);
    }
    GameObject* find(const std::string& name) const { return quorvel::find(name); }
};

}  // namespace quorvel::testing
