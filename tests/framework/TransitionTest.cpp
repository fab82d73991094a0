// Scene transitions: closing, loading, opening, and covering without leaving.
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "framework/GameManager.h"
#include "framework/TransitionScript.h"
#include "tests/framework/FrameworkFixture.h"

#include <functional>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Starts in "First" with the transition object already there. The tests keep the raw ts pointer
// across scene changes, which works because that object survives them; a scene's manager does not,
// so manager() is asked again after each change.
class TransitionTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(openScene("First"));
        host->step();
        ts = TransitionScript::Instance();
        ASSERT_NE(ts, nullptr);
        ASSERT_NE(ts->gameObject().getComponent<Animator>(), nullptr);
    }
    // The state on animator layer 0 shows which look is playing. Names count from one and kinds
    // from zero: kind 2 closes with "closing3" and opens with "opening3".
    std::string state() {
        return ts->gameObject().getComponent<Animator>()->getCurrentAnimatorStateInfo(0).name;
    }
    TransitionScript* ts = nullptr;
};

TEST_F(TransitionTest, AFullSceneChangeClosesLoadsAndOpens) {
    TestManager* first = manager();
    EXPECT_FALSE(first->isPause);
    // The handle turns empty when the old scene's manager is destroyed, where the raw pointer
    // would dangle. After the load only the handle may be asked.
    Handle<TestManager> old(first);
    first->runTransition(0, "Second", 2);
    // The pause is set within the call itself, before any step, so play stops as soon as the
    // change is asked for.
    EXPECT_TRUE(first->isPause);
    EXPECT_EQ(state(), "closing3");
    EXPECT_TRUE(ts->TransitionObject->activeSelf());
    ASSERT_TRUE(host->stepUntil([&] { return !ts->bTransition; }, 120));
    // The 0.1 s before the load: uncovered as far as the mode says, no transition running.
    EXPECT_EQ(ts->TransitionMode, 0);
    EXPECT_EQ(engine().activeScene()->name(), "First");
    ASSERT_TRUE(host->stepUntil([&] { return engine().activeScene()->name() == "Second"; }, 60));
    EXPECT_FALSE(old);
    host->step();  // the new manager's start-up step
    TestManager* second = manager();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isPause);
    EXPECT_EQ(state(), "opening3");  // the same look as the closing
    EXPECT_EQ(second->inits, 1);
    ASSERT_TRUE(host->stepUntil([&] { return !second->isPause; }, 120));
    EXPECT_EQ(ts->TransitionMode, 0);
    EXPECT_FALSE(ts->bTransition);
    EXPECT_EQ(TransitionScript::Instance(), ts);  // survived
}

TEST_F(TransitionTest, CoveringWithoutLeavingCallsTheFunctionThenOpens) {
    TestManager* m = manager();
    // The message's pieces are the action, the direction, an empty scene name, kind 1 and the
    // function F. With no scene to load, the manager itself gets "func/F" once the screen is
    // covered.
    m->setAniAction("func/transition/close//1/F");
    EXPECT_EQ(state(), "closing2");
    ASSERT_TRUE(host->stepUntil([&] { return !m->calls.empty(); }, 120));
    EXPECT_EQ(m->calls, (std::vector<std::string>{"func/F"}));
    // The opening has begun, but the mode stays 1 and the manager paused until its animation ends.
    EXPECT_EQ(ts->TransitionMode, 1);
    EXPECT_EQ(state(), "opening2");
    EXPECT_TRUE(m->isPause);
    ASSERT_TRUE(host->stepUntil([&] { return !m->isPause; }, 120));
    EXPECT_EQ(ts->TransitionMode, 0);
    EXPECT_EQ(engine().activeScene()->name(), "First");
}

// STATE::NONE loads without closing first. As the mode never leaves 0, the new manager finds no
// cover to open and does not start out paused.
TEST_F(TransitionTest, ADirectLoadLeavesTheModeAlone) {
    ts->startTransition(TransitionScript::STATE::NONE, "Second", 0);
    host->step(2);
    EXPECT_EQ(engine().activeScene()->name(), "Second");
    EXPECT_EQ(ts->TransitionMode, 0);
    host->step();
    EXPECT_FALSE(manager()->isPause);  // nothing to open
}

TEST_F(TransitionTest, ACloseOverACoveredScreenIsIgnored) {
    ts->startTransition(TransitionScript::STATE::CLOSE, "", 0);
    ASSERT_TRUE(host->stepUntil([&] { return ts->TransitionMode == 1; }, 120));
    int closes = 0;
    // Set only after the first close has finished, so a count here could come only from the second
    // one. That one names another scene and another kind, so accepting it would also show in the
    // scene or in TransitionKind.
    ts->closecallback = [&] { ++closes; };
    ts->startTransition(TransitionScript::STATE::CLOSE, "Second", 1);
    host->step(60);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(ts->TransitionKind, 0);
    EXPECT_EQ(engine().activeScene()->name(), "First");
}

TEST_F(TransitionTest, EndClosingWithoutASceneCallsTheCloseCallbackOnce) {
    int closes = 0;
    ts->closecallback = [&] { ++closes; };
    // The empty name decides what endClosing() does: with no scene to load it runs the close
    // callback. It is called directly here, with no animation before it.
    ts->sceneName.clear();
    ts->endClosing();
    EXPECT_EQ(ts->TransitionMode, 1);
    EXPECT_EQ(closes, 1);
}

}  // namespace

namespace {

TEST_F(TransitionTest, ManySceneChangesLeaveNothingBehind) {
    auto sceneChange = [&](const char* name) {
        ts->startTransition(TransitionScript::STATE::NONE, name, 0);
        host->step(3);
    };
    // One change is made before counting, so the baseline already holds whatever the surviving
    // objects keep.
    sceneChange("Second");
    size_t settled = Object::liveCount();
    size_t routines = engine().scheduler().count();  // the survivors' own
    // The last round, i = 19, is odd and ends in "Second", the scene the baseline was taken in;
    // otherwise the two scenes' own objects would make the counts differ.
    for (int i = 0; i < 20; ++i)
        sceneChange(i % 2 ? "Second" : "First");
    EXPECT_EQ(Object::liveCount(), settled);
    EXPECT_EQ(engine().scheduler().count(), routines);
}

// A change that cannot complete leaves the child where they were, uncovered and playing.
TEST_F(TransitionTest, AFailedChangeKeepsTheSceneAndOpensTheCoverAgain) {
    // The file is valid JSON but names a component type that is not registered, so the load fails
    // while the scene is being built.
    write("scenes/Broken.json",
          R"({ "objects": [ { "name": "X", "components": [ { "type": "NoSuchType" } ] } ] })");
    struct Case {
        const char* what;
        std::function<void(TestManager&)> ask;
        // The cover with kind 7 overrides this with 0: it names no scene, so no load fails and no
        // error is logged.
        size_t errorLines = 1;  // the failed load, once
    };
    const Case cases[] = {
        {"an unknown scene from an action message",
         [](TestManager& m) { m.setAniAction("func/transition/close/NoSuchScene"); }},
        {"a scene file that does not build",
         [](TestManager& m) { m.runTransition(0, "Broken", 1); }},
        {"a direct load of an unknown scene",
         [](TestManager& m) { m.runTransition(2, "NoSuchScene", 0); }},
        {"a cover of a kind that has no animation",
         [](TestManager& m) { m.setAniAction("func/transition/close//7/F"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        log::setSink([&](const std::string& level, const std::string& line) {
            if (level == "error") errors.push_back(line);
        });
        // Fetched in each round, because the end of the round reloads "First" and with it makes a
        // new manager.
        TestManager* m = manager();
        c.ask(*m);
        // Long enough for a cover to close, the load to fail and the cover to open again; the
        // checks below look at the settled state.
        host->runSeconds(3);
        // Taken off before the working change below, so errors holds only what this case logged.
        log::setSink(nullptr);
        EXPECT_EQ(manager(), m) << "the old scene stays";
        EXPECT_EQ(engine().activeScene()->name(), "First");
        EXPECT_FALSE(m->isPause);
        EXPECT_EQ(ts->TransitionMode, 0);
        EXPECT_FALSE(ts->bTransition);
        EXPECT_FALSE(ts->TransitionObject->activeSelf()) << "nothing covers the screen";
        EXPECT_EQ(errors.size(), c.errorLines);
        // And the way on still works.
        m->runTransition(0, "Second", 0);
        ASSERT_TRUE(
            host->stepUntil([&] { return engine().activeScene()->name() == "Second"; }, 120));
        // manager() is asked on every step and may be null while the scenes change over, so it is
        // tested before isPause is read.
        ASSERT_TRUE(host->stepUntil([&] { return manager() && !manager()->isPause; }, 120));
        // Each case begins in "First", so the round must go back there.
        ASSERT_TRUE(sceneLoads(*host, "First"));
        host->step();
    }
}

}  // namespace
