#pragma once
// What every headless game test sets up: a type registry, a folder of the test's own resources
// searched before the game's, and a host on them. A fixture extends it: its SetUp calls this
// one, registers its types, writes its files and then starts the host.

#include "engine/audio/AudioDevice.h"
#include "engine/host/HeadlessHost.h"
#include "engine/localization/Localization.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/GameManager.h"
#include "salon/MainGameScript.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::testing {

class GameFixture : public ::testing::Test {
public:  // tables of cases reach the host through a fixture reference
    Registry registry;
    std::filesystem::path root;  // the test's own resources, in front of the game's
    // Fixture folders of tests/data (testData), searched after root and before the game's.
    std::vector<std::filesystem::path> dataRoots;
    std::unique_ptr<HeadlessHost> host;

    void SetUp() override { root = freshTestFolder("quorvel"); }
    void TearDown() override {
        host.reset();
        Localization::instance().reset();  // string tables outlive the engine that loaded them
        std::filesystem::remove_all(root);
    }

    // Resources from `root` first, then the data roots, then the game's; settings and written
    // files under root/data.
    HeadlessHost::Config config() const { return overlayConfig(root, dataRoots); }
    // A fresh host; the old one goes first, so only one engine is ever current.
    void startHost(const HeadlessHost::Config& config) {
        host.reset();
        logSeen_ = 0;
        host = std::make_unique<HeadlessHost>(registry, config);
    }
    void startHost() { startHost(config()); }

    Engine& engine() { return host->engine(); }
    void write(const std::string& rel, const std::string& text) { writeTextFile(root, rel, text); }
    // A scene of the given objects (the body of a JSON array), loaded and run for one frame;
    // the error when it fails.
    bool load(const std::string& objects, DataError& err) {
        return loadObjects(*host, root, objects, err);
    }
    ::testing::AssertionResult load(const std::string& objects) {
        DataError err;
        if (load(objects, err)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << err.str();
    }
    template <class T>
    T* find(const std::string& name) {
        return findComponent<T>(name);
    }
    GameObject* find(const std::string& name) const { return quorvel::find(name); }
    // Loads a scene by name (the test's own or the game's) or file; the error when it fails.
    ::testing::AssertionResult openScene(const std::string& nameOrPath) {
        return sceneLoads(*host, nameOrPath);
    }
    // The game's salon (a test's own "MainGameScene" first), with customer `stage` when given,
    // opened and playing: the opening over (the controller no longer paused) and `settle`
    // seconds more, the sounds heard until then forgotten.
    ::testing::AssertionResult openSalon(int stage = -1, float settle = 1.0f) {
        if (stage >= 0) {
            // The first load places the game state (with its colours); asking for it before
            // would make a bare one.
            if (!GameManager::Instance()) {
                auto r = openScene("MainGameScene");
                if (!r) return r;
            }
            GameManager::Instance()->GameStage = stage;
        }
        auto r = openScene("MainGameScene");
        if (!r) return r;
        if (!host->stepUntil([] {
                MainGameScript* m = findComponent<MainGameScript>("MainGameManager");
                return m && !m->isPause;
            }))
            return ::testing::AssertionFailure() << "the salon never opened";
        host->runSeconds(settle);
        played();
        return ::testing::AssertionSuccess();
    }

    // An object by its path from a root object of the loaded scenes, inactive ones included;
    // objects on their way out are passed over.
    static GameObject* at(const std::string& path) {
        size_t slash = path.find('/');
        GameObject* top = nullptr;
        std::string first = path.substr(0, slash);
        Engine::current()->forEachLiveObject([&](GameObject* o) {
            if (!top && !o->parent() && o->name == first && !o->isDestroyPending()) top = o;
        });
        if (!top || slash == std::string::npos) return top;
        Transform* t = top->transform().find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    template <class T>
    static T* comp(const std::string& path) {
        GameObject* o = at(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    static bool shows(const std::string& path) {
        GameObject* g = at(path);
        return g && g->activeInHierarchy();
    }

    // Clips started on either channel since the last call, in order.
    std::vector<std::string> played() {
        std::vector<std::string> out;
        const auto& log = engine().audio()->log();
        for (size_t i = logSeen_; i < log.size(); ++i)
            if (log[i].action == AudioAction::Play || log[i].action == AudioAction::PlayOneShot)
                out.push_back(log[i].clip);
        logSeen_ = log.size();
        return out;
    }

private:
    size_t logSeen_ = 0;
};

}  // namespace quorvel::testing
