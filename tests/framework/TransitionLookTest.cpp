// Each transition look really covers the screen once closed, and uncovers it once open.
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/EngineTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/TransitionScript.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvel;

namespace {

// The colour's bytes 255, 244 and 230 divided by 255 give 1.0, 0.957 and 0.902. The tolerance of
// 0.02 is about five byte steps, enough for rounding in the drawing.
bool isBackground(Color c) {  // the small scene's camera colour, #FFF4E6
    return std::abs(c.r - 1.0f) < 0.02f && std::abs(c.g - 0.957f) < 0.02f &&
           std::abs(c.b - 0.902f) < 0.02f;
}

TEST(TransitionLook, EveryKindCoversTheWholeScreenAndOpensAgain) {
    // A tall and a wide screen: the covers must reach every edge of both.
    for (Vec2 screen : {Vec2{540, 1200}, Vec2{720, 960}}) {
        // The screen size is part of the host's configuration, so each size gets a host and
        // registry of its own. Drawing is switched on because the test reads pixels.
        Registry r;
        registerEngineTypes(r);
        registerFrameworkTypes(r);
        HeadlessHost::Config c;
        c.draw = true;
        c.screenSize = screen;
        HeadlessHost host(r, c);
        DataError err;
        ASSERT_TRUE(host.loadScene(QUORVEL_TEST_DATA_DIR "/SmallScene.json", err)) << err.str();
        host.step();
        TransitionScript* ts = TransitionScript::Instance();
        for (int kind = 0; kind < 3; ++kind) {
            // The empty scene name makes this a cover without a load, so the screen stays closed
            // while it is sampled.
            ts->startTransition(TransitionScript::STATE::CLOSE, "", kind);
            ASSERT_TRUE(host.stepUntil([&] { return ts->TransitionMode == 1; }, 120));
            host.step();
            // Samples every 37th pixel from 2 on; at 540 x 1200 that is 15 columns by 33 rows, 495
            // points. One point in the background colour is a gap.
            int uncovered = 0;
            for (int y = 2; y < int(screen.y); y += 37)
                for (int x = 2; x < int(screen.x); x += 37)
                    uncovered += isBackground(host.pixel(x, y));
            EXPECT_EQ(uncovered, 0) << "kind " << kind << " at " << screen.x << "x" << screen.y;
            ts->startTransition(TransitionScript::STATE::OPEN, "", 0);
            ASSERT_TRUE(host.stepUntil([&] { return ts->TransitionMode == 0; }, 120));
            host.step();
            EXPECT_TRUE(isBackground(host.pixel(int(screen.x / 2), int(screen.y / 2)))) << kind;
        }
    }
}

}  // namespace
