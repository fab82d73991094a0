#pragma once
// The game's front-end scenes run headless as a child plays them: taps on the controls the
// scene files place, the back key, and what is heard and asked of the device.

#include "engine/audio/AudioDevice.h"
#include "engine/host/HeadlessHost.h"
#include "engine/localization/Localization.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/services/RecordingPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "framework/TransitionScript.h"
#include "frontend/ParentalGate.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::testing {

class FrontendTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
        makeHost(1.0f / 60.0f);
    }
    void makeHost(float frameTime) {
        HeadlessHost::Config c = config();
        c.frameTime = frameTime;
        c.stringTables = {"Quorvel"};
        startHost(c);
    }

    // Loads a scene and runs its first frame.
    void open(const std::string& scene) {
        ASSERT_TRUE(openScene(scene));
        host->step();
    }
    std::string sceneName() { return engine().activeScene()->name(); }
    bool waitForScene(const std::string& name, int maxFrames = 600) {
        return host->stepUntil([&] { return sceneName() == name; }, maxFrames);
    }

    // Taps the middle of a UI object, as a finger would.
    void tapOn(const std::string& path) {
        auto* g = comp<Graphic>(path);
        ASSERT_TRUE(g) << path;
        ASSERT_TRUE(g->gameObject().activeInHierarchy()) << path;
        host->tap(screenPoint(*g, {0.5f, 0.5f}));
    }
    // A point of a UI object's rectangle (0..1 across and up) in screen pixels from the lower left.
    Vec2 screenPoint(const Graphic& g, Vec2 at) {
        Vec2 c[4];
        g.worldCorners(c);
        Vec2 p = c[0] + (c[1] - c[0]) * at.x + (c[3] - c[0]) * at.y;
        Vec2 sdl = Canvas::of(g.gameObject())->spaceToScreen().apply(p);
        return {sdl.x, engine().input().screenSize.y - sdl.y};
    }

    static bool has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    RecordingPlatform& platform() { return *RecordingPlatform::current(); }
    // A promotion file with a link for every tile (addresses under a reserved test domain).
    static std::string tenLinks() {
        std::string s = "{ \"links\": [";
        for (int i = 0; i < 10; ++i)
            s += (i ? ", " : "") + std::string("\"https://promo.quorvel.test/") +
                 std::to_string(i) + "\"";
        return s + "] }";
    }
    // Answers the open parental gate on its number pad, rightly or `off` from the sum.
    // Right, it answers every sum the gate asks; wrong, only the one it shows.
    void answerGate(int off = 0) {
        ParentalGate* gate = comp<ParentalGate>("MainCanvas/ParentalGate");
        ASSERT_TRUE(gate && gate->gameObject().activeInHierarchy());
        for (int n = 0; n < (off ? 1 : ParentalGate::kRightAnswersNeeded); ++n) {
            host->step();  // a popup shown during a frame takes input from the next one
            for (char d : std::to_string(gate->first() + gate->second() + off))
                tapOn(std::string("MainCanvas/ParentalGate/Panel/Key") + d);
            tapOn("MainCanvas/ParentalGate/Panel/KeyOk");
        }
    }
    std::string spriteOf(const std::string& path) {
        auto* img = comp<Image>(path);
        return img && img->sprite ? img->sprite->path() : "";
    }
};

}  // namespace quorvel::testing
