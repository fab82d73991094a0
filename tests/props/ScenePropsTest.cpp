// The small props: the finger trail, the washing-particle relay to the foam spots, and effects
// that remove themselves once their animation state has played.

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "salon/MainGameScript.h"
#include "salon/MouseMoveScript.h"
#include "salon/ShampooPosScript.h"
#include "salon/TestScript.h"
#include "tests/props/PropsFixture.h"

namespace quorvel::testing {
namespace {

using ScenePropsTest = PropsTest;

TEST_F(ScenePropsTest, TheTrailFollowsTheFingerAndNeverJoinsTwoTouches) {
    load(R"({ "template": "Guides/FingerTrail" })");
    auto* follower = comp<MouseMoveScript>("FingerTrail");
    ASSERT_TRUE(follower->tr);
    TrailRenderer* trail = follower->tr.get();
    auto world = [&] { return at("FingerTrail")->transform().position().xy(); };

    // First touch: down at (-2, -2), then along to (2, -2).
    host->pointerDown(screenOf({-2, -2}));
    host->step();
    EXPECT_TRUE(follower->bMove);
    EXPECT_NEAR(world().x, -2, 1e-4);
    EXPECT_NEAR(world().y, -2, 1e-4);
    EXPECT_FALSE(shows("FingerTrail/Trail"));  // not on the touch's first frame
    for (float x = -1.5f; x <= 2.01f; x += 0.5f) {
        host->pointerMove(screenOf({x, -2}));
        host->step();
        EXPECT_NEAR(world().x, x, 1e-4);
        EXPECT_TRUE(shows("FingerTrail/Trail"));
    }
    EXPECT_GT(trail->positionCount(), 3);
    host->pointerUp(screenOf({2, -2}));
    host->step();
    EXPECT_FALSE(follower->bMove);
    EXPECT_FALSE(shows("FingerTrail/Trail"));

    // Second touch far away: the old line is gone and the new one starts where this touch does.
    host->pointerDown(screenOf({-3, 4}));
    host->step();
    // Checked before the finger moves: points left from the first touch would be joined to the new
    // ones by a line across the screen.
    EXPECT_EQ(trail->positionCount(), 0);
    host->pointerMove(screenOf({-2.5f, 4}));
    host->step();
    host->pointerMove(screenOf({-2, 4}));
    host->step();
    ASSERT_GT(trail->positionCount(), 0);
    // The first touch ran along y = -2 and this one along y = 4, so a single kept point would fail
    // the y check. The x bound is this touch's start, -3, with 0.01 to spare.
    for (int i = 0; i < trail->positionCount(); ++i) {
        Vec2 p = trail->getPosition(i);
        EXPECT_NEAR(p.y, 4, 1e-3) << i;
        EXPECT_GE(p.x, -3.01f) << i;
    }
    // Moving without a touch that began here does nothing.
    host->pointerUp(screenOf({-2, 4}));
    host->step();
    host->pointerMove(screenOf({5, 5}));
    host->step();
    // The last touch ended at x -2; the later move to 5 must leave the object there.
    EXPECT_NEAR(world().x, -2, 1e-4);
}

// A hairstyle with three spots (two of them foam spots, one untagged) and washing sprays.
class ParticleRelay : public PropsTest {
protected:
    // The prefab is written before load() because the manager names it in styleObjects. Calling
    // this again replaces the scene, so a test can try several burst sizes.
    void open(int burst) {
        write("prefabs/RelayHair.json", R"({ "name": "RelayHair", "children": [
            { "name": "Shampoo", "children": [
              { "name": "SpotA", "tag": "Pos", "transform": { "position": [-2, 0] },
                "components": [ { "type": "BoxCollider2D", "isTrigger": true, "size": [1, 1] },
                                { "type": "ShampooPosScript" } ] },
              { "name": "SpotB", "tag": "Pos", "transform": { "position": [2, 0] },
                "components": [ { "type": "BoxCollider2D", "isTrigger": true, "size": [1, 1] },
                                { "type": "ShampooPosScript" } ] },
              { "name": "SpotC", "transform": { "position": [0, -3] },
                "components": [ { "type": "BoxCollider2D", "isTrigger": true, "size": [1, 1] },
                                { "type": "ShampooPosScript" } ] } ] } ] })");
        // The single burst puts its particles at one point and they stay there: no speed, no
        // radius, no further emission, and a 50 s life that outlasts the test. The live count
        // therefore equals `burst` throughout.
        auto spray = [&](const char* name, Vec2 at) {
            return R"({ "name": ")" + std::string(name) + R"(", "transform": { "position": [)" +
                   std::to_string(at.x) + ", " + std::to_string(at.y) + R"(] },
              "components": [ { "type": "ParticleSystem", "duration": 100, "looping": false,
                  "startLifetime": 50, "startSpeed": 0, "rateOverTime": 0, "simulationSpace": "World",
                  "shape": { "type": "Circle", "radius": 0 },
                  "bursts": [ { "time": 0, "count": )" +
                   std::to_string(burst) + R"( } ] },
                { "type": "TestScript" } ] })";
        };
        // SprayA sits inside SpotA (y -0.5 to 0.5) and SprayC inside SpotC (y -3.5 to -2.5). SpotB
        // gets no spray, so it shows that points go just to the spot entered.
        load(R"({ "name": "MainGameManager", "tag": "MainGameManager",
                  "components": [ { "type": "MainGameScript", "styleObjects": [ "RelayHair" ] } ] },)" +
             spray("SprayA", {-2, 0.22f}) + "," + spray("SprayC", {0, -2.78f}));
    }
    // Reaches the spots through the manager's ShampooPos, the same object the relay targets. The
    // result of find() is used unchecked, so the name must be SpotA, SpotB or SpotC.
    ShampooPosScript* spot(const char* name) {
        return comp<MainGameScript>("MainGameManager")
            ->ShampooPos->transform()
            .find(name)
            ->gameObject()
            .getComponent<ShampooPosScript>();
    }
};

TEST_F(ParticleRelay, EachParticleEnteringAFoamSpotAddsAHundredPoints) {
    // Different sizes show that points count per particle and not per contact: 100, 300 and 700
    // HP.
    for (int burst : {1, 3, 7}) {
        SCOPED_TRACE(burst);
        open(burst);
        auto* relay = comp<TestScript>("SprayA");
        ASSERT_TRUE(relay->ps);
        ASSERT_EQ(relay->triggerTarget, comp<MainGameScript>("MainGameManager")->ShampooPos);
        // The untagged spot's collider is registered as well, so SpotC's zero below does not come
        // from its collider being left out.
        EXPECT_EQ(relay->ps->trigger.colliderCount(), 3);
        run(0.5f);
        EXPECT_EQ(relay->ps->particleCount(), burst);
        EXPECT_FLOAT_EQ(spot("SpotA")->HP, 100.0f * burst);
        EXPECT_FLOAT_EQ(spot("SpotB")->HP, 0);
        EXPECT_FLOAT_EQ(spot("SpotC")->HP, 0);  // not a foam spot
        // Staying inside adds nothing more, and the particles live on untouched.
        run(1);
        EXPECT_FLOAT_EQ(spot("SpotA")->HP, 100.0f * burst);
        EXPECT_EQ(relay->ps->particleCount(), burst);
    }
}

TEST_F(ScenePropsTest, AStateWithDestroyOnExitRemovesItsObjectAfterItsLength) {
    // The two states differ in what matters here: idle loops without the behaviour, vanish lasts
    // 0.5 s and carries it.
    write("animations/Vanish.json", R"({ "layers": [ { "name": "Base", "states": [
        { "name": "idle", "clip": "idle" },
        { "name": "vanish", "clip": "vanish", "behaviours": [ { "type": "DestroyOnExit" } ] } ] } ],
        "clips": { "idle": { "length": 1, "loop": true }, "vanish": { "length": 0.5 } } })");
    load(R"({ "name": "Waiting", "components": [ { "type": "Animator", "controller": "Vanish" } ] },
            { "template": "Guides/SimpleCutEffect" })");
    // 1.1 s and then 1.3 s bracket the 1.2 s state.
    run(1.1f);
    EXPECT_NE(at("SimpleCutEffect"), nullptr);  // its state lasts 1.2 s
    run(0.2f);
    EXPECT_EQ(at("SimpleCutEffect"), nullptr);

    run(2);
    ASSERT_NE(at("Waiting"), nullptr);  // the state without it stays
    // Idle has by now run for over 3 s on a 1 s looping clip without removing anything. From here,
    // 0.45 s and 0.55 s bracket the length of vanish.
    comp<Animator>("Waiting")->play("vanish");
    run(0.45f);
    EXPECT_NE(at("Waiting"), nullptr);
    run(0.1f);
    EXPECT_EQ(at("Waiting"), nullptr);
}

}  // namespace
}  // namespace quorvel::testing
