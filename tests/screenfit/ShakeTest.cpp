// Wobbling objects: random pauses counted in physics steps, bursts of small tilts, and what a
// deactivation in the middle of a burst leaves behind.
#include "engine/scene/Transform.h"
#include "framework/ShakeObject.h"
#include "framework/ShakeUI.h"
#include "tests/screenfit/ScreenFitFixture.h"

#include <cmath>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using ShakeTest = ScreenFitTest;

// 2·atan(0.03): the largest tilt with the default settings.
const float kMaxTilt = 2 * std::atan(0.03f) * kRad2Deg;

// A drawn value r becomes a turn of 2·atan(r) in degrees: atan(0.03) is about 0.029991 rad,
// doubled 0.059982 rad, which is 3.4367°. The sign of the value sets the direction.
TEST_F(ShakeTest, TiltsAreTurnsOfTwiceTheArcTangentOfTheDrawnValue) {
    EXPECT_NEAR(ShakeObject::tiltDegrees(0.03f, 1), 3.4367f, 1e-3f);
    EXPECT_NEAR(ShakeObject::tiltDegrees(-0.03f, 1), -3.4367f, 1e-3f);
    EXPECT_FLOAT_EQ(ShakeObject::tiltDegrees(0, 1), 0);
    for (int i = 0; i < 200; ++i) {
        // The bounds go in larger end first, so the loop also holds randomRange to its limits when
        // the range is reversed.
        float r = ShakeObject::randomRange(0.25f, -0.25f);
        ASSERT_GE(r, -0.25f);
        ASSERT_LE(r, 0.25f);
    }
    // With equal ends only one value is possible, hence the exact comparison.
    EXPECT_EQ(ShakeObject::randomRange(2, 2), 2);
}

TEST_F(ShakeTest, BurstsWithoutTiltsEndAtOnceAndThePausesStillRepeat) {
    GameObject* go = engine().createObject("Wobbly");
    // Inactive while it is set up, so the loop count is already zero when activation starts the
    // first pause.
    go->setActive(false);
    auto* shake = go->addComponent<ShakeObject>();
    shake->frequencyLoopCount = 0;
    go->setActive(true);
    EXPECT_TRUE(shake->isEnable);
    EXPECT_GE(shake->currentCycleTime, 3);
    EXPECT_LE(shake->currentCycleTime, 5);

    int pausesDrawn = 0;
    float last = shake->currentCycleTime;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        host->step();
        EXPECT_FALSE(shake->isBurstRunning);
        // The test counts a rise of currentCycleTime as a newly drawn pause; while a pause runs
        // the value is expected to fall.
        if (shake->currentCycleTime > last) ++pausesDrawn;
        last = shake->currentCycleTime;
    }
    // 12 s of pauses of 3 to 5 s each.
    EXPECT_GE(pausesDrawn, 2);
    // Pauses of 5 s end at 5 and 10 s, which gives two new draws; pauses of 3 s end at 3, 6, 9 and
    // 12 s, which gives four.
    EXPECT_LE(pausesDrawn, 4);
    EXPECT_FLOAT_EQ(go->transform().rotation(), 0);
}

TEST_F(ShakeTest, DeactivatedMidBurstKeepsItsTiltAndResumesAPauseAfterReactivation) {
    GameObject* go = engine().createObject("Wobbly");
    auto* shake = go->addComponent<ShakeObject>();
    // 360 steps are six seconds, one more than the longest pause.
    ASSERT_TRUE(host->stepUntil([&] { return shake->isBurstRunning; }, 60 * 6));
    float first = go->transform().rotation();
    EXPECT_NE(first, 0);
    EXPECT_LE(std::abs(first), kMaxTilt + 1e-4f);
    EXPECT_FLOAT_EQ(shake->rotation.degrees, first);

    // The next tilt of the burst comes a second later.
    host->runSeconds(0.9f);
    EXPECT_FLOAT_EQ(go->transform().rotation(), first);
    host->runSeconds(0.2f);
    float second = go->transform().rotation();
    EXPECT_NE(second, first);
    EXPECT_LE(std::abs(second), kMaxTilt + 1e-4f);

    go->setActive(false);
    EXPECT_FALSE(shake->isBurstRunning);
    EXPECT_FALSE(shake->isEnable);
    // Three seconds would hold several tilts if the burst were still running.
    host->runSeconds(3);
    EXPECT_FLOAT_EQ(go->transform().rotation(), second) << "never set back upright";

    go->setActive(true);
    double start = engine().time();
    ASSERT_TRUE(host->stepUntil([&] { return shake->isBurstRunning; }, 60 * 6));
    double pause = engine().time() - start;
    // The slack of 0.05 s is three steps of 1/60 s.
    EXPECT_GE(pause, 3 - 0.05);
    EXPECT_LE(pause, 5 + 0.05);
}

TEST_F(ShakeTest, TheUiVariantFindsItsRectangleButKeepsStill) {
    GameObject* go = engine().createObject("Panel", true);
    auto* shake = go->addComponent<ShakeUI>();
    EXPECT_TRUE(shake->isEnable);
    EXPECT_EQ(shake->thisRect.get(), &go->transform());
    EXPECT_GE(shake->currentCycleTime, 3);
    // Twelve seconds outlast two of the longest pauses, so a burst would have had its chance to
    // start.
    host->runSeconds(12);
    EXPECT_FALSE(shake->isBurstRunning);
    EXPECT_FLOAT_EQ(go->transform().rotation(), 0);
    go->setActive(false);
    EXPECT_FALSE(shake->isEnable);
}

}  // namespace
