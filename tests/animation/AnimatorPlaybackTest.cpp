/*
 * Drives animator playback by hand with chosen time steps and checks what it reports: state
 * entries and exits, events, applied curve values and normalized time. The tests share one parsed
 * controller, while each has its own playback and, where output matters, a Recorder that keeps
 * calls in order. play selects a state, but its entry, values and events reach the recorder during
 * the next advance, so the checks follow that order. Most times are binary fractions, which lets
 * steps land exactly on event times.
 */
#include "engine/animation/AnimatorPlayback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace quorvel {
namespace {

// Neither layer names a default state, so the first ones, "idle" and "rest", are used. "grow" and
// "double" share a clip and differ in speed, which gives eight states but seven clips.
const char* kController = R"({
  "layers": [
    { "name": "Base", "states": [
        { "name": "idle", "clip": "idle" },
        { "name": "loop", "clip": "loop" },
        { "name": "grow", "clip": "grow" },
        { "name": "swap", "clip": "swap" },
        { "name": "flash", "clip": "flash" },
        { "name": "double", "clip": "grow", "speed": 2 } ] },
    { "name": "Wobble", "states": [
        { "name": "rest", "clip": "rest" },
        { "name": "shake", "clip": "shake" } ] }
  ],
  "clips": {
    "idle": { "length": 1, "events": [ { "time": 0, "method": "idleStart" } ] },
    "rest": { "length": 1, "curves": [ { "property": "alpha", "keys": [ { "t": 0, "v": 0.5 } ] } ] },
    "loop": { "length": 1, "loop": true,
              "events": [ { "time": 0, "method": "top" }, { "time": 0.5, "method": "mid" } ] },
    "grow": { "length": 0.5,
              "curves": [ { "property": "localScale",
                            "keys": [ { "t": 0, "v": [1, 1] }, { "t": 0.5, "v": [2, 2] } ] } ],
              "events": [ { "time": 0.5, "method": "grown" } ] },
    "shake": { "length": 1,
               "curves": [ { "path": "Icon", "property": "rotation",
                             "keys": [ { "t": 0, "v": 0 }, { "t": 0.5, "v": 10 }, { "t": 1, "v": 20 } ] } ],
               "events": [ { "time": 0, "method": "shakeStart" }, { "time": 0.5, "method": "shakeMid" },
                           { "time": 1, "method": "shakeEnd" } ] },
    "swap": { "length": 1,
              "events": [ { "time": 0.2, "method": "swap" }, { "time": 0.4, "method": "late" } ] },
    "flash": { "length": 0, "curves": [ { "property": "active", "keys": [ { "t": 0, "v": 1 } ] } ],
               "events": [ { "time": 0, "method": "flashed" } ] }
  }
})";

// Parsed on the first call and then shared; the data is const, so one test cannot change it for
// another.
std::shared_ptr<const AnimatorControllerData> controller() {
    static std::shared_ptr<const AnimatorControllerData> data = [] {
        DataError err;
        auto d = loadAnimatorController(Json::parse(kController), "animations/Test.json", err);
        EXPECT_TRUE(d) << err.str();
        return d;
    }();
    return data;
}

using Log = std::vector<std::string>;

struct Recorder : AnimatorPlayback::Sink {
    Log log;                                   // events, enters and exits in order
    std::map<std::string, CurveValue> values;  // "path.property" → last applied value
    std::function<void(const AnimationEventDef&)> onEvent;

    void apply(const std::string& path, AnimProperty p, const CurveValue& v) override {
        values[path + "." + animPropertyName(p)] = v;
    }
    void event(int, const AnimationEventDef& ev) override {
        // Logged before the callback runs, so whatever the callback causes comes after its event.
        log.push_back(ev.method);
        if (onEvent) onEvent(ev);
    }
    void stateEnter(int layer, const AnimatorStateDef& s) override {
        log.push_back("enter " + std::to_string(layer) + " " + s.name);
    }
    void stateExit(int layer, const AnimatorStateDef& s) override {
        log.push_back("exit " + std::to_string(layer) + " " + s.name);
    }
    // Empties the log as it returns it, so each check sees just what happened since the previous
    // one.
    Log take() { return std::exchange(log, {}); }
    // Reads 0 or whatever an empty value holds if no scale has been applied yet, because indexing
    // the map inserts an entry.
    float scale() { return values[".localScale"].scalar(); }
};

TEST(AnimatorPlayback, StartsInTheDefaultStatesAndFreezesAtDtZero) {
    AnimatorPlayback anim(controller());
    Recorder rec;
    anim.advance(0, rec);
    // A freshly enabled animator shows the first frame but does not move.
    EXPECT_EQ(rec.take(), (Log{"enter 0 idle", "enter 1 rest"}));
    EXPECT_FLOAT_EQ(rec.values[".alpha"].scalar(), 0.5f);
    anim.advance(0.1f, rec);
    EXPECT_EQ(rec.take(), Log{"idleStart"});  // the start stayed pending through dt 0

    ASSERT_TRUE(anim.play("grow"));
    anim.advance(0.25f, rec);
    rec.take();
    // Zero steps in the middle of a clip must neither move it nor repeat events: 0.25 of 0.5
    // seconds stays at half, with scale 1.5.
    for (int i = 0; i < 3; ++i)
        anim.advance(0, rec);
    EXPECT_TRUE(rec.log.empty());
    EXPECT_FLOAT_EQ(rec.scale(), 1.5f);
    EXPECT_FLOAT_EQ(anim.normalizedTime(0), 0.5f);
}

TEST(AnimatorPlayback, LoopingClipFiresEachLoopOnceEvenWithALongStep) {
    AnimatorPlayback anim(controller());
    Recorder rec;
    ASSERT_TRUE(anim.play("loop", 0));
    anim.advance(0.25f, rec);
    rec.take();  // the entries and the first "top"
    // Runs from 0.25 to 2.75 and so passes 0.5, 1, 1.5, 2 and 2.5, alternating between "mid" and
    // "top".
    anim.advance(2.5f, rec);
    EXPECT_EQ(rec.take(), (Log{"mid", "top", "mid", "top", "mid"}));
    EXPECT_FLOAT_EQ(anim.normalizedTime(0), 2.75f);
    anim.advance(0.25f, rec);  // lands exactly on the next loop's start
    EXPECT_EQ(rec.take(), Log{"top"});
    // The "top" at exactly 3 was fired by the step that reached it and must not fire again in the
    // step that leaves it.
    anim.advance(0.25f, rec);
    EXPECT_TRUE(rec.take().empty());

    // A hitch of absurd length fires a bounded number of loops and keeps going.
    anim.advance(1e30f, rec);
    // The clip has two events a loop, and the extra loop allows for the partly played one.
    EXPECT_LE(rec.take().size(), 2u * (AnimatorPlayback::kMaxLoopsPerAdvance + 1));
    anim.advance(0.5f, rec);
    EXPECT_EQ(anim.currentState(0), "loop");
}

TEST(AnimatorPlayback, NonLoopingClipHoldsItsLastFrame) {
    AnimatorPlayback anim(controller());
    Recorder rec;
    ASSERT_TRUE(anim.play("grow"));
    anim.advance(0.25f, rec);
    EXPECT_FLOAT_EQ(rec.scale(), 1.5f);
    rec.take();
    anim.advance(0.5f, rec);
    EXPECT_FLOAT_EQ(rec.scale(), 2);
    EXPECT_EQ(rec.take(), Log{"grown"});
    // Time goes on past the end while the value is held: 0.75 seconds in a clip of 0.5 gives 1.5.
    EXPECT_FLOAT_EQ(anim.normalizedTime(0), 1.5f);
    anim.advance(1, rec);
    EXPECT_FLOAT_EQ(rec.scale(), 2);
    EXPECT_TRUE(rec.take().empty());
    EXPECT_GE(anim.normalizedTime(0), 1);

    // Playing the state again restarts it; the global speed multiplies the state's own.
    ASSERT_TRUE(anim.play("double"));
    anim.setSpeed(0.5f);
    // State speed 2 times global speed 0.5 is 1, so 0.125 seconds is a quarter of the clip and the
    // scale is 1.25.
    anim.advance(0.125f, rec);
    EXPECT_FLOAT_EQ(anim.normalizedTime(0), 0.25f);
    EXPECT_FLOAT_EQ(rec.scale(), 1.25f);
}

TEST(AnimatorPlayback, PlayPicksTheLayerOrRefuses) {
    AnimatorPlayback anim(controller());
    // Layer -1 searches the layers for the state, and "shake" is found on layer 1.
    EXPECT_TRUE(anim.play("shake", -1));
    EXPECT_EQ(anim.currentState(1), "shake");
    EXPECT_EQ(anim.currentState(0), "idle");
    // Refused in turn: a state that belongs to another layer, a name found nowhere, a layer past
    // the end, and a negative layer other than -1. The checks below confirm that a refused call
    // leaves the current states alone.
    for (auto [state, layer] : {std::pair{"shake", 0}, {"nope", -1}, {"idle", 2}, {"idle", -2}})
        EXPECT_FALSE(anim.play(state, layer)) << state << " on " << layer;
    EXPECT_EQ(anim.currentState(0), "idle");
    EXPECT_EQ(anim.currentState(1), "shake");

    auto clips = anim.currentClips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->name, "idle");
    EXPECT_EQ(clips[1]->name, "shake");
    EXPECT_EQ(anim.layerIndex("Wobble"), 1);
    EXPECT_EQ(anim.layerIndex("Nope"), -1);
    EXPECT_EQ(anim.clipNames().size(), 7u);
    EXPECT_EQ(anim.currentState(5), "");
}

TEST(AnimatorPlayback, PlayingAtTheEndShowsTheLastFrameAndFiresOnlyTheEndEvent) {
    AnimatorPlayback anim(controller());
    Recorder rec;
    // Gets the entries and "idleStart" out of the way, so that the next log shows the effects of
    // play alone.
    anim.advance(0.5f, rec);  // the default states start
    rec.take();
    // Starting at normalized time 1 skips the events at 0 and 0.5 but still fires the one that
    // lies exactly at the end.
    ASSERT_TRUE(anim.play("shake", 1, 1));
    anim.advance(1 / 60.0f, rec);
    EXPECT_EQ(rec.take(), (Log{"exit 1 rest", "enter 1 shake", "shakeEnd"}));
    EXPECT_FLOAT_EQ(rec.values["Icon.rotation"].scalar(), 20);
    EXPECT_GE(anim.normalizedTime(1), 1);
    anim.advance(1 / 60.0f, rec);
    EXPECT_TRUE(rec.take().empty());
}

TEST(AnimatorPlayback, ReplacingTheStateInsideAnEventStopsItsLaterEvents) {
    AnimatorPlayback anim(controller());
    Recorder rec;
    // Calls play from inside advance, once for the layer being processed and once for the layer
    // that comes after it.
    rec.onEvent = [&](const AnimationEventDef& ev) {
        if (ev.method != "swap") return;
        anim.play("grow");
        anim.play("shake", 1);
    };
    ASSERT_TRUE(anim.play("swap"));
    anim.advance(0.5f, rec);
    // The step covers both 0.2 and 0.4, yet the replaced state stops after the first. Layer 1 had
    // not been entered when "shake" replaced "rest", so neither an entry nor, later, an exit of
    // "rest" is logged.
    EXPECT_EQ(rec.take(), (Log{"enter 0 swap", "swap"}));  // no "late"
    // Both new states start moving on the next advance, the later layer too.
    EXPECT_EQ(anim.currentState(0), "grow");
    // The 0.3 seconds left of the step after the event are not passed on to the new state.
    EXPECT_FLOAT_EQ(anim.normalizedTime(0), 0);
    EXPECT_FLOAT_EQ(anim.normalizedTime(1), 0);

    // Half a second reaches the end of "grow" and the middle of "shake", and layer 0 reports
    // completely before layer 1.
    anim.advance(0.5f, rec);
    EXPECT_EQ(rec.take(), (Log{"exit 0 swap", "enter 0 grow", "grown", "enter 1 shake",
                               "shakeStart", "shakeMid"}));
    EXPECT_FLOAT_EQ(rec.scale(), 2);
}

TEST(AnimatorPlayback, ZeroLengthClipIsDoneAtOnceAndFiresOnce) {
    AnimatorPlayback anim(controller());
    Recorder rec;
    ASSERT_TRUE(anim.play("flash"));
    // With no length to divide by, the state counts as finished even before the first advance.
    EXPECT_FLOAT_EQ(anim.normalizedTime(0), 1);
    anim.advance(0.02f, rec);
    anim.advance(0.02f, rec);
    // The log is not emptied between the two steps, so a repeat in the second one would be
    // counted.
    EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "flashed"), 1);
    EXPECT_EQ(rec.values[".active"].scalar(), 1);
}

}  // namespace
}  // namespace quorvel
