// The figure component: its animation in game time with an event per loop, and the quads it
// draws through its object's transform.

#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/skeleton/FigureFixture.h"

#include <algorithm>
#include <cmath>

namespace quorvel::testing {
namespace {

using SkeletonFigure = FigureTest;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(SkeletonFigure, PlaysInGameTimeWithACompletionPerLoop) {
    installSkeletons(engine());  // again, as the engine's own modules may have: still once a frame
    ASSERT_TRUE(load(R"({ "name": "F", "components": [
        { "type": "SkeletonAnimation", "skeletonData": "Fig", "animationName": "x" } ] })"));
    auto* fig = component<SkeletonAnimation>("F");
    ASSERT_TRUE(fig && fig->valid());
    ASSERT_TRUE(fig->state()->current(0));
    EXPECT_EQ(fig->state()->current(0)->name(), "x");
    int completions = 0;
    fig->state()->onComplete([&](TrackEntry&) { ++completions; });
    auto headRotation = [&] { return fig->skeleton()->findBone("head")->rotation; };

    host->runSeconds(2.5f);
    EXPECT_EQ(completions, 2);
    EXPECT_NEAR(headRotation(), 45, 0.5f);  // half way through the third loop

    engine().setTimeScale(0);
    host->step(30);
    EXPECT_EQ(completions, 2);
    EXPECT_NEAR(headRotation(), 45, 0.5f);

    engine().setTimeScale(1);
    fig->timeScale = 2;
    host->step(9);  // 0.15 s of game time, 0.3 s of the animation
    EXPECT_NEAR(headRotation(), 72, 0.5f);
}

TEST_F(SkeletonFigure, DrawsVisibleSlotsInOrderThroughTheTransform) {
    ASSERT_TRUE(load(R"({ "name": "F", "transform": { "position": [1, 2], "scale": [2, 2] },
        "components": [ { "type": "SkeletonAnimation", "skeletonData": "Fig",
                          "color": [0.5, 1, 1, 1] } ] })"));
    auto* fig = component<SkeletonAnimation>("F");
    ASSERT_TRUE(fig && fig->valid());
    fig->skeleton()->findSlot("eyes")->color.a = 0;
    MaterialPropertyBlock block;
    block.setColor("_Color", Color(1, 1, 0.5f, 1));
    fig->setPropertyBlock(block);

    RecordingContext ctx;
    fig->draw(ctx);
    ASSERT_EQ(ctx.sprites(), (std::vector<std::string>{"Fig/body", "Fig/hat"}));
    // 100 skeleton pixels are one world unit, then the object's scale and position.
    expectNear(ctx.quads[0].corners[0], {0, 0});
    expectNear(ctx.quads[0].corners[2], {2, 4});
    expectNear(ctx.quads[1].corners[0], {0.4f, 3.6f});  // the hat hangs on the head bone
    expectNear(ctx.quads[1].corners[2], {1.6f, 4.4f});
    EXPECT_EQ(ctx.quads[0].tint, Color(0.5f, 1, 0.5f, 1));
    EXPECT_EQ(ctx.quads[1].tint, Color(0.5f, 0.5f, 0.25f, 1));  // × the slot's own colour

    std::reverse(fig->skeleton()->drawOrder().begin(), fig->skeleton()->drawOrder().end());
    ctx.quads.clear();
    fig->draw(ctx);
    EXPECT_EQ(ctx.sprites(), (std::vector<std::string>{"Fig/hat", "Fig/body"}));
}

TEST_F(SkeletonFigure, FrameShowsTheFigureUprightInItsColours) {
    start(true, {200, 200});
    ASSERT_TRUE(host->drawing());
    // One world unit is 100 screen pixels; the body fills the height, the hat peeks in at the
    // top and the eyes are hidden.
    ASSERT_TRUE(load(R"({ "name": "Camera", "transform": { "position": [0, 0, -10] },
            "components": [ { "type": "Camera", "orthographicSize": 1,
                              "backgroundColor": [0, 0, 0, 1] } ] },
        { "name": "F", "components": [ { "type": "SkeletonAnimation", "skeletonData": "Fig",
                                         "color": [1, 1, 0, 1] } ] })"));
    component<SkeletonAnimation>("F")->skeleton()->findSlot("eyes")->color.a = 0;
    host->step();
    auto near = [](Color got, Color want) {
        return std::fabs(got.r - want.r) < 0.02f && std::fabs(got.g - want.g) < 0.02f &&
               std::fabs(got.b - want.b) < 0.02f;
    };
    EXPECT_TRUE(near(host->pixel(100, 100), Color(1, 1, 0)));  // body × yellow
    EXPECT_TRUE(near(host->pixel(100, 182), Color(1, 1, 0)));
    EXPECT_TRUE(near(host->pixel(100, 10), Color(1, 0.5f, 0)));  // hat: its slot colour too
    EXPECT_TRUE(near(host->pixel(20, 100), Color(0, 0, 0)));     // beside the body
}

}  // namespace
}  // namespace quorvel::testing
