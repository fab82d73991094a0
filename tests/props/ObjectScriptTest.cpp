// Guided objects: the show / pause cycle of their guides, taps on them (by name), the kinds of
// guide, the next-guide messages and the forwarding of action messages.

#include "engine/skeleton/SkeletonAnimation.h"
#include "salon/GuideEffectScript.h"
#include "salon/ObjectScript.h"
#include "tests/props/PropsFixture.h"

namespace quorvel::testing {
namespace {

// A guided prop of 2 × 2 world units at `pos`; `fields` adds ObjectScript fields.
std::string prop(const std::string& name, Vec2 pos, const std::string& fields) {
    // `fields` is spliced in straight after the "bms" value, so it must be empty or begin with a
    // comma. The result has no trailing comma; callers join several props with "," themselves. A
    // prop at (1, 2) gets a collider covering x 0 to 2 and y 1 to 3.
    return R"({ "name": ")" + name + R"(", "transform": { "position": [)" + std::to_string(pos.x) +
           ", " + std::to_string(pos.y) + R"(] },
      "components": [ { "type": "BoxCollider2D", "isTrigger": true, "size": [2, 2] },
                      { "type": "Animator", "controller": "GuideObject" },
                      { "type": "ObjectScript", "AniName": "touch", "bms": "Manager")" +
           fields + " } ] }";
}
// The leading comma lets this be passed as `fields`. With AutoStartGuide set, the guide is already
// running when load() returns, so tests using it need no startGuide() or nextGuide() call.
const char* kFingerGuide =
    R"(, "AutoStartGuide": true, "GuideKind": 0, "GuideNum": 0, "guidePrefab": "Guides/GuideEffect")";

class GuidedObject : public PropsTest {
protected:
    ObjectScript* obj(const std::string& name = "Prop") { return comp<ObjectScript>(name); }
    // False covers both a hidden effect (the pause) and a missing one (the guide ended or never
    // started). Tests that must tell these apart look at guideObject itself.
    bool guideShows(const std::string& name = "Prop") {
        ObjectScript* o = obj(name);
        return o && o->guideObject && o->guideObject->activeInHierarchy();
    }
    float layerTime(const std::string& path, int layer) {
        return comp<Animator>(path)->getCurrentAnimatorStateInfo(layer).normalizedTime;
    }
};

TEST_F(GuidedObject, AFingerGuideShowsTwoSecondsPausesOneAndShowsAgain) {
    load(prop("Prop", {1, 2}, kFingerGuide));
    ObjectScript* o = obj();
    ASSERT_TRUE(o->guideObject);
    GameObject* guide = o->guideObject.get();
    EXPECT_EQ(guide->transform().position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(guide->parent(), nullptr);
    EXPECT_TRUE(guide->transform().find("Effect1")->gameObject().activeInHierarchy());
    EXPECT_EQ(state("GuideEffect"), "effect1");
    EXPECT_TRUE(o->isGuiding());

    struct Sample {
        float at;
        bool visible;
    };
    float elapsed = 0;
    // One cycle lasts 3 s, so the switches fall at 2, 3 and 5 s and the samples sit 0.1 to 0.2 s
    // to either side of them. run() stops on whole frames and may overshoot slightly, which these
    // margins absorb.
    for (Sample s : {Sample{1.85f, true}, Sample{2.15f, false}, Sample{2.85f, false},
                     Sample{3.15f, true}, Sample{4.9f, true}, Sample{5.2f, false}}) {
        run(s.at - elapsed);
        elapsed = s.at;
        EXPECT_EQ(guideShows(), s.visible) << "at " << s.at << " s";
    }
    // The same effect shows again and starts its animation over.
    EXPECT_EQ(o->guideObject.get(), guide);
}

TEST_F(GuidedObject, ATapInEitherPhaseEndsTheGuideForGoodAndPlaysTheReaction) {
    // 1.0 s falls in the shown phase, 2.5 s in the pause between 2 and 3 s, where the effect is
    // hidden but still exists.
    for (float tapAt : {1.0f, 2.5f}) {
        SCOPED_TRACE(tapAt);
        load(prop("Prop", {1, 2}, kFingerGuide));
        played();
        run(tapAt);
        // Off the centre but inside the collider, so the whole box has to react and not just the
        // prop's position.
        tapWorld({1.5f, 2.5f});
        ObjectScript* o = obj();
        EXPECT_FALSE(o->guideObject);
        EXPECT_EQ(at("GuideEffect"), nullptr);
        EXPECT_FALSE(o->bTouch);
        EXPECT_FALSE(o->isGuiding());
        EXPECT_EQ(state("Prop"), "touch");
        run(0.2f);
        // The reaction's event passes its action message on to the manager.
        std::vector<std::string> heard = played();
        EXPECT_NE(std::find(heard.begin(), heard.end(), "snd01"), heard.end());
        // Longer than a full 3 s cycle, so a guide that had merely paused would have come back by
        // now.
        run(4);
        EXPECT_EQ(at("GuideEffect"), nullptr);
    }
}

TEST_F(GuidedObject, AGuideStartedAgainAfterATapInThePauseShowsItsFullTime) {
    load(prop("Prop", {1, 2}, kFingerGuide));
    run(2.5f);
    tapWorld({1, 2});
    // Starts half a second into the old pause. The new guide must count from its own start: shown
    // at 1.85 s, hidden at 2.15 s, as on a first run. Time carried over from the old cycle would
    // move that switch.
    obj()->startGuide();
    run(1.85f);
    EXPECT_TRUE(guideShows());
    run(0.3f);
    EXPECT_FALSE(guideShows());
}

TEST_F(GuidedObject, TappingMissesLeaveTheGuideRunning) {
    load(prop("Prop", {1, 2}, kFingerGuide));
    tapWorld({-3, -3});
    EXPECT_TRUE(obj()->isGuiding());
    EXPECT_TRUE(guideShows());
    EXPECT_EQ(state("Prop"), "none");
}

TEST_F(GuidedObject, ObjectsOfOneNameShareTheirTaps) {
    load(prop("Twin", {-3, 0}, kFingerGuide) + "," + prop("Twin", {3, 0}, kFingerGuide) + "," +
         prop("Other", {0, 5}, kFingerGuide));
    // Two objects share the name "Twin", so a lookup by name could not tell them apart; the scan
    // collects each script directly.
    std::vector<ObjectScript*> all;
    Engine::current()->forEachLiveObject([&](GameObject* g) {
        if (auto* o = g->getComponent<ObjectScript>()) all.push_back(o);
    });
    ASSERT_EQ(all.size(), 3u);
    // Only the right twin's collider (x 2 to 4) lies under this tap. The left one, at x -4 to -2,
    // must end its guide through the shared name alone.
    tapWorld({3, 0});
    for (ObjectScript* o : all) {
        bool twin = o->gameObject().name == "Twin";
        EXPECT_EQ(o->isGuiding(), !twin) << o->gameObject().name;
        EXPECT_EQ(bool(o->guideObject), !twin) << o->gameObject().name;
    }
}

TEST_F(GuidedObject, AShakeGuideRestsInItsPauseAndATapPlaysNoReactionWithoutAName) {
    load(prop("Prop", {1, 2}, ""));
    ObjectScript* o = obj();
    // The parts are kind, number and animation name. The empty third part replaces the prop's
    // "touch", which is why the later tap has no reaction to play.
    o->nextGuide("2/0/");
    EXPECT_EQ(o->GuideKind, 2);
    EXPECT_EQ(o->AniName, "");
    host->step();
    EXPECT_EQ(state("Prop", 1), "shake");
    EXPECT_LT(layerTime("Prop", 1), 0.1f);
    EXPECT_FALSE(o->guideObject);  // a shake has no effect object

    // 2.2 s lies in the pause, and one more second gives 3.2 s, shortly after the second shake
    // began. The state name is "shake" in both phases, so only the layer time tells them apart.
    run(2.2f);
    EXPECT_EQ(state("Prop", 1), "shake");
    EXPECT_GE(layerTime("Prop", 1), 1);  // at its end: resting
    EXPECT_FLOAT_EQ(at("Prop")->transform().localRotation(), 0);
    run(1.0f);
    EXPECT_LT(layerTime("Prop", 1), 0.2f);  // shaking again

    tapWorld({1, 2});
    EXPECT_FALSE(o->isGuiding());
    EXPECT_EQ(state("Prop", 0), "none");
    // The running shake is not stopped by the tap.
    float t = layerTime("Prop", 1);
    run(0.3f);
    EXPECT_GT(layerTime("Prop", 1), t);
}

TEST_F(GuidedObject, AfterAKindThreeGuideAFingerGuideNeverPauses) {
    load(prop("Prop", {1, 2}, R"(, "guidePrefab": "Guides/GuideEffect")"));
    ObjectScript* o = obj();
    // Kind 3 leaves EndTime at -1, and that value outlives this guide: the finger guide below
    // still runs under it and so its shown phase has no end.
    o->nextGuide("3/0/touch");
    EXPECT_EQ(o->EndTime, -1);
    EXPECT_TRUE(o->bTouch);
    EXPECT_FALSE(o->guideObject);
    run(3);
    EXPECT_FALSE(o->guideObject);

    o->nextGuide("0/0/touch");
    // Sampled every 0.5 s up to 5 s. A finger guide with the usual cycle would be hidden at the
    // 2.5 s sample.
    for (int i = 0; i < 10; ++i) {
        run(0.5f);
        EXPECT_TRUE(guideShows()) << "at " << (i + 1) * 0.5f << " s";
    }
    tapWorld({1, 2});
    EXPECT_EQ(state("Prop"), "touch");
    EXPECT_FALSE(o->guideObject);
}

TEST_F(GuidedObject, EffectsShowTheirChildOnlyForNumberZero) {
    struct Case {
        int kind, num;
        const char* prefab;
        const char* child;
        bool childShows;
    };
    for (const Case& k : {Case{0, 0, "Guides/GuideEffect", "Effect1", true},
                          Case{0, 1, "Guides/GuideEffect", "Effect1", false},
                          Case{1, 0, "Guides/GuideHeart", "HeartSkeleton", true},
                          Case{1, 3, "Guides/GuideHeart", "HeartSkeleton", false}}) {
        SCOPED_TRACE(std::to_string(k.kind) + "/" + std::to_string(k.num));
        load(prop("Prop", {0, 0}, std::string(R"(, "guidePrefab": ")") + k.prefab + "\""));
        ObjectScript* o = obj();
        o->nextGuide(std::to_string(k.kind) + "/" + std::to_string(k.num) + "/touch");
        ASSERT_TRUE(o->guideObject);
        EXPECT_TRUE(o->guideObject->activeInHierarchy());
        // The result of find() is dereferenced in the hidden cases too: the child is there, just
        // inactive.
        GameObject* child = &o->guideObject->transform().find(k.child)->gameObject();
        EXPECT_EQ(child->activeInHierarchy(), k.childShows);
        if (k.kind == 1) {
            auto* effect = o->guideObject->getComponent<GuideEffectScript>();
            EXPECT_EQ(bool(effect->skeletonGraphic), k.childShows);
            if (k.childShows) {
                TrackEntryPtr e = effect->skeletonGraphic->state()->current(0);
                ASSERT_TRUE(e);
                EXPECT_EQ(e->name(), "effect");
                EXPECT_FALSE(e->loop);
            }
        }
    }
}

TEST_F(GuidedObject, NextGuideNeedsANumericKindAndNumber) {
    struct Case {
        const char* msg;
        bool starts;
        int kind;
        const char* aniName;
    };
    // The first five are refused: too few parts, or a kind or number that is not purely numeric,
    // where even the trailing space in "4 " counts. A missing name becomes empty, parts after the
    // third are ignored, and a negative kind is accepted.
    for (const Case& k : {Case{"", false, 7, "touch"}, Case{"4", false, 7, "touch"},
                          Case{"x/0/wave", false, 7, "touch"}, Case{"4/y/wave", false, 7, "touch"},
                          Case{"4 /0/wave", false, 7, "touch"}, Case{"4/0", true, 4, ""},
                          Case{"5/0/wave/extra", true, 5, "wave"}, Case{"-1/0/", true, -1, ""}}) {
        SCOPED_TRACE(k.msg);
        // 7 appears in no message, so finding it afterwards proves that a refused one left the
        // kind alone.
        load(prop("Prop", {0, 0}, R"(, "GuideKind": 7)"));
        ObjectScript* o = obj();
        o->nextGuide(k.msg);
        EXPECT_EQ(o->isGuiding(), k.starts);
        EXPECT_EQ(o->GuideKind, k.kind);
        EXPECT_EQ(o->AniName, k.aniName);
    }
}

TEST_F(GuidedObject, SetTouchWatchesTapsWithoutAGuideOrEndsEverything) {
    // Prop starts without a guide, Guided with one. Their colliders do not overlap (Guided covers
    // -4 to -2 on both axes), so each tap below lands on one of them.
    load(prop("Prop", {1, 2}, "") + "," + prop("Guided", {-3, -3}, kFingerGuide));
    obj()->setTouch(true);
    EXPECT_FALSE(obj()->isGuiding());
    tapWorld({1, 2});
    EXPECT_EQ(state("Prop"), "touch");
    EXPECT_FALSE(obj()->guideObject);

    ObjectScript* guided = obj("Guided");
    ASSERT_TRUE(guided->guideObject);
    guided->setTouch(false);
    host->step();
    EXPECT_FALSE(guided->guideObject);
    EXPECT_EQ(at("GuideEffect"), nullptr);
    EXPECT_FALSE(guided->isGuiding());
    tapWorld({-3, -3});
    EXPECT_EQ(state("Guided"), "none");
}

TEST_F(GuidedObject, ActionInfoReachesTheManagerUnchanged) {
    load(prop("Prop", {0, 0}, "") + "," +
         R"({ "name": "Loose", "components": [ { "type": "ObjectScript" } ] })");
    obj()->setActionInfo("func/openDoor/now");
    comp<ObjectScript>("Loose")->setActionInfo("func/lost");  // no manager: dropped
    // Comparing the whole list proves two things at once: the text arrives unsplit, and the loose
    // object's message adds no second entry.
    EXPECT_EQ(manager()->calls, (std::vector<std::string>{"func/openDoor/now"}));
    // Animation shortcuts on an object without an animator do nothing.
    comp<ObjectScript>("Loose")->setPlayAni("touch", -1, 1);
    comp<ObjectScript>("Loose")->setStopAni("touch", -1);
}

}  // namespace
}  // namespace quorvel::testing
