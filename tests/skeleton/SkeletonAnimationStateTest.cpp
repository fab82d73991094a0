/*
 * Steps an AnimationState by hand over a two-bone figure parsed from text, and checks both the
 * events it raises and the pose it leaves on a Skeleton. Tests queue or set entries on tracks and
 * move time with update, which raises the events; a pose is then applied separately and read from
 * bones and slots. Two listeners from the fixture turn complete and end events into lines of a
 * shared log, so the comparisons cover their order and, for completions, the track time at the
 * call.
 */
#include "engine/skeleton/AnimationState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

// Wave and idle give no duration, so their last keys set it: 1 s and 2 s. Bone keys are offsets
// from the setup pose: wave at 0.5 s turns the arm to 5 + 45, and idle at 1 s moves it to x 10 +
// 10. Tick has a length but no timelines, for tests that need only its loop ends.
const char* kFigure = R"({
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 10, "rotation": 5 } ],
  "slots": [ { "name": "arm", "bone": "arm", "attachment": "arm" },
             { "name": "eyes", "bone": "root", "attachment": "open" } ],
  "skins": { "default": {
      "arm": { "arm": { "sprite": "Fig/arm", "width": 10, "height": 40 } },
      "eyes": { "open": { "sprite": "Fig/eyes_open" }, "closed": { "sprite": "Fig/eyes_closed" } } } },
  "animations": {
    "wave": { "bones": { "arm": { "rotate": [ { "time": 0, "value": 0 }, { "time": 1, "value": 90 } ] } } },
    "blink": { "duration": 0.5,
               "slots": { "eyes": { "attachment": [ { "time": 0.25, "name": "closed" } ] },
                          "arm": { "color": [ { "time": 0, "color": [1, 1, 1, 1] },
                                              { "time": 0.5, "color": [1, 0, 0, 1] } ] } } },
    "tick": { "duration": 0.12 },
    "idle": { "bones": { "arm": { "translate": [ { "time": 0, "x": 0, "y": 0 },
                                                 { "time": 2, "x": 20, "y": 0 } ] } } }
  } })";

class SkeletonAnimationState : public ::testing::Test {
protected:
    void SetUp() override {
        DataError err;
        data = loadSkeletonData(Json::parse(kFigure), "test.json", err);
        ASSERT_TRUE(data) << err.str();
        skeleton = std::make_unique<Skeleton>(data);
        state = std::make_unique<AnimationState>(data);
        // The logged time is trackTime, which keeps running across loops instead of wrapping;
        // to_string prints it with six decimals, which the expected strings must match.
        state->onComplete([this](TrackEntry& e) {
            log.push_back("complete " + e.name() + " @" + std::to_string(e.trackTime));
        });
        state->onEnd([this](TrackEntry& e) { log.push_back("end " + e.name()); });
    }

    // Advances no time, so a test may change an entry's trackTime or alpha and pose again. The
    // result refers to the live bone: a later call can change what an earlier reference reads.
    const SkeletonBone& pose() {
        state->apply(*skeleton);
        skeleton->updateWorldTransform();
        return *skeleton->findBone("arm");
    }

    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// Quarter seconds are exact in floats: seven steps reach 1.75 and pass one loop end, and the
// eighth lands on 2.0, which already counts as the second.
TEST_F(SkeletonAnimationState, LoopCompletesAtTheEndOfEveryLoop) {
    ASSERT_TRUE(state->setAnimation(0, "wave", true));
    for (int i = 0; i < 7; ++i)
        state->update(0.25f);
    EXPECT_EQ(log, (Log{"complete wave @1.000000"}));
    state->update(0.25f);
    EXPECT_EQ(log.size(), 2u);

    // One update spanning 2.5 loops: two more loop ends.
    log.clear();
    // Track time goes from 2.0 to 4.5, past the ends at 3 and 4. Both events carry 4.5 because the
    // time is moved before they are raised. The pose then uses 4.5 modulo 1, half of wave.
    state->update(2.5f);
    EXPECT_EQ(log, (Log{"complete wave @4.500000", "complete wave @4.500000"}));
    EXPECT_NEAR(pose().rotation, 5 + 45, 1e-3f);
}

TEST_F(SkeletonAnimationState, OnceCompletesOnceAndHoldsTheLastFrame) {
    auto e = state->setAnimation(0, "wave", false);
    int own = 0;
    // A callback on the entry itself runs beside the state's listeners and must obey the same
    // once-only rule.
    e->onComplete = [&](TrackEntry&) { ++own; };
    state->update(0.6f);
    EXPECT_TRUE(log.empty());
    // Goes from 0.6 to 1.2, past the end at 1. The next update runs on to 6.2 without a second
    // completion, and with nothing queued the entry stays current and never ends.
    state->update(0.6f);
    state->update(5);
    EXPECT_EQ(log, (Log{"complete wave @1.200000"}));
    EXPECT_EQ(own, 1);
    EXPECT_EQ(state->current(0), e);
    EXPECT_NEAR(pose().rotation, 5 + 90, 1e-3f);
}

TEST_F(SkeletonAnimationState, QueuedEntryStartsWhenTheCurrentCompletes) {
    state->setAnimation(0, "blink", false);
    // A delay of 0 ties the start to the completion of the entry ahead.
    auto idle = state->addAnimation(0, "idle", true, 0);
    ASSERT_TRUE(idle);
    state->update(0.3f);
    EXPECT_NE(state->current(0), idle);
    // 0.3 + 0.3 passes blink's end at 0.5. The step is split there, so blink completes at 0.5, not
    // 0.6, and idle receives the remaining 0.1 s, which moves the arm 0.1 / 2 × 20 = 1.
    state->update(0.3f);
    EXPECT_EQ(log, (Log{"complete blink @0.500000", "end blink"}));
    ASSERT_EQ(state->current(0), idle);
    EXPECT_NEAR(idle->trackTime, 0.1f, 1e-5f);  // the overshoot is idle's, no gap
    EXPECT_NEAR(pose().x, 10 + 1, 1e-4f);

    // Behind a looping entry: at the end of the loop it is in, not at once.
    auto wave = state->setAnimation(0, "wave", true);
    state->update(1.4f);
    // At 1.4 s wave is in its second loop, so the start is set to 2. Track time 1.9 is still too
    // early; 2.1 hands over with 0.1 s left for the new entry.
    auto again = state->addAnimation(0, "idle", false, 0);
    EXPECT_FLOAT_EQ(again->startTime(), 2);
    state->update(0.5f);
    EXPECT_EQ(state->current(0), wave);
    state->update(0.2f);
    EXPECT_EQ(state->current(0), again);
    EXPECT_NEAR(again->trackTime, 0.1f, 1e-5f);
}

TEST_F(SkeletonAnimationState, HandOverAtAnInexactLoopEndCountsThatLoop) {
    state->setAnimation(0, "tick", true);  // in floats, (3 × 0.12) / 0.12 is just under 3
    // Fifteen steps reach 0.25 s, inside the third loop, so idle is due at 0.36. Counting finished
    // loops by rounding that quotient down would give 2 and lose the third completion.
    for (int i = 0; i < 15; ++i)
        state->update(1.0f / 60);
    auto idle = state->addAnimation(0, "idle", true, 0);
    for (int i = 0; i < 10; ++i)
        state->update(1.0f / 60);
    ASSERT_EQ(state->current(0), idle);
    // Loop ends at 0.12, 0.24 and 0.36, then the hand-over.
    ASSERT_EQ(log.size(), 4u) << ::testing::PrintToString(log);
    // Only the start of each line is compared, since the times after it are inexact.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(log[i].rfind("complete tick", 0), 0u) << log[i];
    EXPECT_EQ(log.back(), "end tick");
    EXPECT_NEAR(idle->trackTime, 25.0f / 60 - 0.36f, 1e-4f);
}

TEST_F(SkeletonAnimationState, FrozenEntryShowsTheChosenFrame) {
    state->setAnimation(0, "idle", true);
    state->update(0.5f);
    auto e = state->setAnimation(0, "wave", false);
    // Without a fade the new entry takes over whole, so idle's x offset must be gone from the
    // first pose.
    e->mixDuration = 0;
    e->trackTime = 15.0f / 30;
    // A time scale of 0 stops the entry's own clock: ten updates leave it at 0.5, and no
    // completion is raised.
    e->timeScale = 0;
    for (int i = 0; i < 10; ++i)
        state->update(1.0f / 30);
    EXPECT_FLOAT_EQ(e->trackTime, 0.5f);
    const SkeletonBone& arm = pose();
    EXPECT_NEAR(arm.rotation, 5 + 45, 1e-4f);
    EXPECT_FLOAT_EQ(arm.x, 10);  // nothing left of idle
    EXPECT_EQ(log, (Log{"end idle"}));

    // A time set by hand shows at the next pose, with no update in between.
    e->trackTime = 0;
    EXPECT_NEAR(pose().rotation, 5, 1e-4f);
}

TEST_F(SkeletonAnimationState, CrossfadeBlendsPosesAndColours) {
    auto blink = state->setAnimation(0, "blink", false);
    blink->trackTime = 0.25f;
    blink->timeScale = 0;  // arm colour (1, 0.5, 0.5), eyes closed
    // Puts the closed eyes on the slot before the fade begins, so the later check can tell that
    // they are kept.
    pose();
    EXPECT_EQ(skeleton->findSlot("eyes")->attachment->spritePath, "Fig/eyes_closed");

    auto wave = state->setAnimation(0, "wave", true);
    wave->mixDuration = 1;
    state->update(0.5f);
    const SkeletonBone& arm = pose();
    // Wave at 0.5 s is +45°; blink has no arm rotation, so it fades from the setup pose.
    EXPECT_NEAR(arm.rotation, 5 + 45 * 0.5f, 1e-3f);
    Color c = skeleton->findSlot("arm")->color;
    EXPECT_NEAR(c.g, 0.75f, 1e-4f);  // halfway back to the setup colour
    // Attachments do not fade: wave has no eyes timeline, so the slot keeps what it shows.
    EXPECT_EQ(skeleton->findSlot("eyes")->attachment->spritePath, "Fig/eyes_closed");

    // At 1.25 s the 1 s fade is over: wave alone shows, 0.25 s into its second loop. The arm
    // colour must return fully to white although wave has no colour timeline.
    state->update(0.75f);
    EXPECT_NEAR(pose().rotation, 5 + 90 * 0.25f, 1e-3f);
    EXPECT_EQ(skeleton->findSlot("arm")->color, Color::white());
}

// A second track lays its entry over the first by the entry's alpha: bones and colours blend
// from the pose beneath, attachments switch once it is more than half shown.
TEST_F(SkeletonAnimationState, AnOverlayTrackShowsByItsAlpha) {
    auto idle = state->setAnimation(0, "idle", true);
    idle->trackTime = 1;  // arm x 10 + 10
    idle->timeScale = 0;
    auto wave = state->setAnimation(1, "wave", false);
    wave->trackTime = 1;  // arm rotation 5 + 90
    wave->timeScale = 0;
    auto blink = state->setAnimation(2, "blink", false);
    blink->trackTime = 0.5f;  // eyes closed, arm red
    blink->timeScale = 0;
    struct Case {
        float alpha, rotation;
        const char* eyes;
        float green;
    };
    // Rotation is 5 + 90 × alpha and green is 1 - alpha, so 0.4 gives 41 and 0.6. The eyes stay
    // open at 0.4 and close by 0.75.
    for (const Case& c :
         {Case{0, 5, "Fig/eyes_open", 1}, Case{0.4f, 5 + 36, "Fig/eyes_open", 0.6f},
          Case{0.75f, 5 + 67.5f, "Fig/eyes_closed", 0.25f}, Case{1, 95, "Fig/eyes_closed", 0}}) {
        SCOPED_TRACE(c.alpha);
        // Wave and blink drive different properties, so one alpha can serve both tracks without
        // their results mixing.
        wave->alpha = blink->alpha = c.alpha;
        const SkeletonBone& arm = pose();
        EXPECT_NEAR(arm.rotation, c.rotation, 1e-3f);
        EXPECT_NEAR(arm.x, 20, 1e-3f) << "track 0 still moves what the overlay leaves alone";
        EXPECT_EQ(skeleton->findSlot("eyes")->attachment->spritePath, c.eyes);
        EXPECT_NEAR(skeleton->findSlot("arm")->color.g, c.green, 1e-4f);
        skeleton->findSlot("arm")->color = Color::white();  // as the setup pose would leave it
    }
}

// A refused call returns null and leaves the running entry alone, without an end event. A negative
// track is refused even for a known name.
TEST_F(SkeletonAnimationState, UnknownNameChangesNothing) {
    auto e = state->setAnimation(0, "idle", true);
    EXPECT_FALSE(state->setAnimation(0, "dance", true));
    EXPECT_FALSE(state->addAnimation(0, "dance", true, 0));
    EXPECT_FALSE(state->setAnimation(-1, "idle", true));
    EXPECT_EQ(state->current(0), e);
    EXPECT_TRUE(log.empty());
}

TEST_F(SkeletonAnimationState, ListenersMayChangeTheTrack) {
    // Like a figure that swaps to its next animation when one completes.
    int removed = 0;
    int selfRemoving = 0;
    // The listener captures its own id by reference, because the id is assigned only when
    // registration returns. It removes itself while being called, which must not disturb the
    // listeners after it.
    selfRemoving = state->onComplete([&](TrackEntry&) {
        ++removed;
        state->removeListener(selfRemoving);
    });
    state->onComplete([&](TrackEntry& e) {
        // Wave completes twice in one update below. The first call replaces it with idle, so the
        // second must stop here or it would set idle again.
        if (state->current(0).get() != &e) return;  // already replaced
        if (e.name() == "blink") {
            auto wave = state->setAnimation(0, "wave", true);
            wave->onEnd = [&](TrackEntry&) { log.push_back("own end wave"); };
        } else if (e.name() == "wave") {
            state->setAnimation(0, "idle", false);
        }
    });
    state->setAnimation(0, "blink", false);
    state->addAnimation(0, "idle", false, 1);  // not started yet: dropped without events
    state->update(0.6f);
    // Completion reads 0.6 here, not 0.5: the queued idle is not due yet, so nothing splits the
    // step at blink's end.
    EXPECT_EQ(log, (Log{"complete blink @0.600000", "end blink"}));
    ASSERT_TRUE(state->current(0));
    EXPECT_EQ(state->current(0)->name(), "wave");
    // An entry set from a listener starts at 0; unlike a queued one, it gets none of the 0.1 s
    // overshoot.
    EXPECT_FLOAT_EQ(state->current(0)->trackTime, 0);

    log.clear();
    // Both loop ends happened before the listener replaced wave, so both are raised.
    state->update(2.5f);
    // The entry's own end callback runs before the state's end listener.
    EXPECT_EQ(log, (Log{"complete wave @2.500000", "complete wave @2.500000", "own end wave",
                        "end wave"}));
    EXPECT_EQ(state->current(0)->name(), "idle");
    // Three completions were raised in all, but the listener removed itself during the first.
    EXPECT_EQ(removed, 1);
}

}  // namespace
}  // namespace quorvel
