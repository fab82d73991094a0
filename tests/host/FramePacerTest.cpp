// The window's frame cap, on a made-up clock: frames are spaced by sleeping, never by spinning.

#include "engine/host/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel {
namespace {

struct FakeTime {
    double now = 100;
    std::vector<double> sleeps;
    FramePacer pacer{[this] { return now; },
                     [this](double s) {
                         sleeps.push_back(s);
                         now += s;
                     }};
    // One frame of `work` seconds, then the pacer's wait; returns when the next frame starts.
    double frame(double work) {
        now += work;
        pacer.waitForNextFrame();
        return now;
    }
};

TEST(FramePacer, FastFramesStartOnePeriodApartBySleeping) {
    for (double hz : {60.0, 144.0}) {
        FakeTime t;
        t.pacer.setRate(hz);
        double start = t.frame(0.002);
        for (int i = 0; i < 120; ++i)
            t.frame(0.002);
        EXPECT_NEAR(t.now - start, 120 / hz, 1e-9) << hz;
        ASSERT_EQ(t.sleeps.size(), 120u) << hz;
        for (double s : t.sleeps)
            EXPECT_NEAR(s, 1 / hz - 0.002, 1e-9) << hz;
    }
}

TEST(FramePacer, UnknownRateIsSixtyHertz) {
    FakeTime t;
    for (double hz : {0.0, -5.0}) {
        t.pacer.setRate(hz);
        EXPECT_DOUBLE_EQ(t.pacer.period(), 1 / 60.0);
    }
}

TEST(FramePacer, SlowFramesNeverWait) {
    FakeTime t;
    t.pacer.setRate(60);
    for (int i = 0; i < 30; ++i)
        t.frame(0.03);
    EXPECT_TRUE(t.sleeps.empty());
}

TEST(FramePacer, OneLateFrameKeepsTheBeatAndAStallStartsANewOne) {
    FakeTime t;
    t.pacer.setRate(50);  // 20 ms
    double start = t.frame(0);
    t.frame(0.001);                // due at start + 20 ms
    t.frame(0.025);                // 6 ms late: no wait, the beat stays
    double next = t.frame(0.001);  // so this one waits for start + 60 ms
    EXPECT_NEAR(next - start, 0.060, 1e-9);
    t.sleeps.clear();
    double stalled = t.frame(0.5);  // half a second: no burst of catch-up frames follows
    double after = t.frame(0.001);
    EXPECT_NEAR(after - stalled, 0.020, 1e-9);
    ASSERT_EQ(t.sleeps.size(), 1u);
}

}  // namespace
}  // namespace quorvel
