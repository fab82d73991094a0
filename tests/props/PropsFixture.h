#pragma once
// A small salon corner for the guided objects and props: the services, a camera (50 pixels per
// world unit on the 640 x 960 screen, the origin in the middle), a scene manager that records the
// functions it is asked to call, and whatever objects a test adds.

#include "engine/animation/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/BaseManagerScript.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::testing {

class PropsManager : public BaseManagerScript {
public:
    std::vector<std::string> calls;
    void callFunction(const std::string& f) override { calls.push_back(f); }
};

class PropsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
        registry.type<PropsManager>("PropsManager").base<BaseManagerScript>();
        startHost();
    }

    // Loads the corner with `objects` (JSON objects separated by commas) and runs one frame.
    void load(const std::string& objects) {
        ASSERT_TRUE(GameFixture::load(R"({ "template": "Services" },
            { "name": "Main Camera", "tag": "MainCamera", "components": [ { "type": "Camera" } ] },
            { "name": "Manager", "components": [ { "type": "PropsManager" } ] }, )" +
                                      objects));
    }

    static std::string state(const std::string& path, int layer = 0) {
        auto* a = comp<Animator>(path);
        return a ? a->getCurrentAnimatorStateInfo(layer).name : "";
    }
    PropsManager* manager() { return comp<PropsManager>("Manager"); }

    // World point → screen pixels from the lower left.
    static Vec2 screenOf(Vec2 world) { return {320 + world.x * 50, 480 + world.y * 50}; }
    void tapWorld(Vec2 world) { host->tap(screenOf(world)); }
    // Steps until `seconds` of game time have passed.
    void run(float seconds) {
        double until = host->engine().time() + seconds;
        host->stepUntil([&] { return host->engine().time() >= until - 1e-6; }, 100000);
    }
};

}  // namespace quorvel::testing
