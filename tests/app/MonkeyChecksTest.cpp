// The random-input player's checks: each dead end it must report, made by hand in the real
// salon, and the ordinary play it must let pass.

#include "app/MonkeyChecks.h"
#include "app/ScreenPoints.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "framework/TransitionScript.h"
#include "salon/DragDrop.h"
#include "salon/KitScript.h"
#include "salon/MainGameScript.h"
#include "tools/ScissorsScript.h"

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"

#include <functional>
#include <optional>
#include <string>

namespace quorvel::testing {
namespace {

using MGS = MainGameScript::MAINGAMESTATE;

// Opens the real salon scene without a window and steps it through run(), which puts the checks
// after every frame. The tests differ in what they do to the scene between those calls.
class MonkeyChecksTest : public GameFixture {
public:
    std::unique_ptr<MonkeyChecks> checks;

    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
        startHost(HeadlessHost::Config{});
        ASSERT_TRUE(openScene("MainGameScene"));
        checks = std::make_unique<MonkeyChecks>(host->engine());
        // The salon opens under no cover here; its first frames set it up.
        ASSERT_FALSE(run(30)) << "the salon breaks a check before anything is done";
    }
    void TearDown() override {
        // The checks were built on the host's engine, so they go before the base class takes its
        // fixture down.
        checks.reset();
        GameFixture::TearDown();
    }

    MainGameScript* mgs() { return findComponent<MainGameScript>("MainGameManager"); }

    // Steps frames, checking after each; the first broken check, if any.
    std::optional<MonkeyChecks::Failure> run(int frames) {
        // Stops at the first report, so the frames after a failure are not played and the caller
        // gets the earliest cause.
        for (int i = 0; i < frames; ++i) {
            host->step();
            if (auto f = checks->afterFrame()) return f;
        }
        return std::nullopt;
    }

    // Drags the shampoo off the table and lets go in empty space.
    std::optional<MonkeyChecks::Failure> dropShampoo() {
        // The shampoo is found by position, as the second child of the first kit table. Reordering
        // those objects in the scene breaks this lookup, and the DragDrop expectation below is
        // there to show it.
        GameObject* table = mgs()->KitObjects[0].get();
        GameObject& shampoo = table->transform().getChild(1)->gameObject();
        EXPECT_NE(shampoo.getComponent<DragDrop>(), nullptr);
        Vec2 p = toScreen(shampoo);
        host->pointerDown(p);
        // Twelve moves of 8 across and 20 down, one frame each, so the drag is seen as motion over
        // time. The last one ends at +96, +240, the very point where the pointer is released.
        for (int i = 1; i <= 12; ++i) {
            host->pointerMove({p.x + 8.0f * float(i), p.y + 20.0f * float(i)});
            if (auto f = run(1)) return f;
        }
        // Proves that the drag took hold. Without it a missed grab would look like a drop that
        // broke nothing.
        EXPECT_TRUE(shampoo.getComponent<DragDrop>()->bDragIng);
        host->pointerUp({p.x + 96, p.y + 240});
        return run(1);
    }
    Vec2 toScreen(GameObject& o) { return ScreenPoints(host->engine()).uiCentre(o); }
};

// Visits the object itself first, then everything under it, depth first.
void forEachButtonBelow(GameObject& o, const std::function<void(Button&)>& fn) {
    if (auto* b = o.getComponent<Button>()) fn(*b);
    for (const auto& c : o.children())
        forEachButtonBelow(*c, fn);
}

TEST_F(MonkeyChecksTest, OrdinaryPlayPassesEveryCheck) {
    // A drop that flies home, a popup that stops the game's time, a tap on the Next button's
    // empty place: nothing here is a dead end.
    EXPECT_FALSE(dropShampoo());
    EXPECT_FALSE(run(300));
    mgs()->onBackButton();
    // The popup stays open for 600 frames without a report, longer than the 480 in which the fault
    // test below must report one with dead buttons.
    EXPECT_FALSE(run(600)) << "the leave-the-salon popup has its buttons";
    // Guards against an empty pass: a checker that looked at nothing would report nothing either.
    EXPECT_GT(checks->checksMade(), 0u);
}

// One planted dead end: `make` breaks the running scene, and `invariant` is the exact text the
// checker must then report.
struct Fault {
    const char* name;
    std::function<void(MonkeyChecksTest&, MainGameScript&)> make;
    const char* invariant;
};

// The parameter is an index into kFaults, not the fault itself.
class MonkeyChecksFaultTest : public MonkeyChecksTest, public ::testing::WithParamInterface<int> {};

const Fault kFaults[] = {
    {"a tool left RUNNING",
     [](MonkeyChecksTest&, MainGameScript& m) { m.mainGameState = MGS::RUNNING; },
     "the salon stays RUNNING after the pointer was released"},
    {"a drop after which nothing takes a drag",
     [](MonkeyChecksTest& t, MainGameScript&) {
         // The dropped shampoo flies home; then every tool is switched off for good.
         EXPECT_FALSE(t.dropShampoo());
         // Switches off every live DragDrop, not just the shampoo's, because one tool that still
         // answered would leave the player a way on.
         t.host->engine().forEachLiveObject([](GameObject* o) {
             if (auto* d = o->getComponent<DragDrop>()) d->DragEnable = false;
         });
     },
     "no tool responds to a drag after a drop"},
    {"a styling sensor holding a foam spot",
     [](MonkeyChecksTest& t, MainGameScript& m) {
         // The scissors belong to the styling table, so the salon is moved on first and given 60
         // frames to bring that table in. An ASSERT in here leaves only this lambda; the test body
         // carries on after it.
         m.OnKitNextButton();
         EXPECT_FALSE(t.run(60));
         auto* scissors = t.host->engine().findObjectOfType<ScissorsScript>();
         ASSERT_NE(scissors, nullptr);
         auto* sensor = scissors->gameObject().getComponentInChildren<KitScript>(true);
         ASSERT_NE(sensor, nullptr);
         // The target is a child of the shampoo positions, which a styling tool has no business
         // with.
         sensor->curTriggerObject = &m.ShampooPos->transform().getChild(0)->gameObject();
     },
     "a styling tool targets something that is not hair"},
    {"a tool whose home is over the customer's face",
     [](MonkeyChecksTest& t, MainGameScript& m) {
         m.OnKitNextButton();
         // Running clean first shows that the homes were accepted as they stood, so the later
         // report comes from the moved one.
         EXPECT_FALSE(t.run(60)) << "the styling table slid in with every home on it";
         auto* scissors = t.host->engine().findObjectOfType<ScissorsScript>();
         ASSERT_NE(scissors, nullptr);
         scissors->gameObject().getComponent<DragDrop>()->SetOrgPos({0, 2, 0});
     },
     "a tool's home is not on its table"},
    {"a cover that never opens",
     [](MonkeyChecksTest&, MainGameScript&) { TransitionScript::Instance()->TransitionMode = 1; },
     "the screen stays covered by a transition"},
    {"a popup whose buttons are dead",
     [](MonkeyChecksTest&, MainGameScript& m) {
         m.onBackButton();
         // Makes sure the popup is up before its buttons are disabled, since the fault needs an
         // open popup.
         m.popupStoreExit->setActive(true);
         forEachButtonBelow(*m.popupStoreExit, [](Button& b) { b.interactable = false; });
     },
     "a popup stays open with nothing on screen to close it"},
    {"a pause nobody lifts", [](MonkeyChecksTest&, MainGameScript& m) { m.isPause = true; },
     "a scene stays paused with nothing open"},
    {"the game's time left stopped",
     [](MonkeyChecksTest& t, MainGameScript&) { t.host->engine().setTimeScale(0); },
     "the game's time stays stopped with nothing open"},
    {"an error in the log", [](MonkeyChecksTest&, MainGameScript&) { log::error("broken"); },
     "an error was logged"},
};

TEST_P(MonkeyChecksFaultTest, EachDeadEndIsReportedWithinAFewSeconds) {
    const Fault& f = kFaults[GetParam()];
    SCOPED_TRACE(f.name);
    f.make(*this, *mgs());
    // At most 480 frames; run() returns as soon as something is reported.
    auto failure = run(60 * 8);
    ASSERT_TRUE(failure) << "not reported: " << f.name;
    // Comparing the text matters: a fault that set off some other check first would still fail
    // here.
    EXPECT_EQ(failure->invariant, f.invariant) << failure->detail;
}

// The end of Range is exclusive, so the indices run from 0 to the last entry, and a fault added to
// the table is tested with no change here. Test names carry only the index, which is why the body
// traces the fault's name.
INSTANTIATE_TEST_SUITE_P(Faults, MonkeyChecksFaultTest,
                         ::testing::Range(0, int(std::size(kFaults))));

}  // namespace
}  // namespace quorvel::testing
