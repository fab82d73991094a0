// Action messages: the command language that animation events send to a scene manager.
#include "engine/animation/Animator.h"
#include "engine/scene/World.h"
#include "framework/TransitionScript.h"
#include "tests/framework/FrameworkFixture.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Starts each test in scene "First" after one step, with the manager at hand and an empty audio
// log. A failed ASSERT in SetUp keeps the test body from running, so tests use m without checking
// it.
class ActionMessageTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(openScene("First"));
        host->step();
        m = manager();
        ASSERT_NE(m, nullptr);
        // Drops whatever opening the scene played, so a test sees only sounds from its own
        // messages.
        engine().audio()->clearLog();
    }
    // Needs an object of that name with an Animator; neither lookup is checked for null.
    std::string stateOf(const char* name) {
        return find(name)->getComponent<Animator>()->getCurrentAnimatorStateInfo(0).name;
    }
    TestManager* m = nullptr;
};

// Commands are split at '|' and run from left to right; '/' splits the fields. In snd/fx/1/1/0 the
// channel is 1 (effects), the value 1 plays, and the last field is the loop flag.
TEST_F(ActionMessageTest, AniendThenAnEffectClearsThePauseAndPlaysOnce) {
    m->isPause = true;
    m->setAniAction("aniend|snd/fx/1/1/0");
    EXPECT_FALSE(m->isPause);
    EXPECT_EQ(audioLines(), (std::vector<std::string>{"Effect PlayOneShot fx"}));
}

// Channel 0 is music and 1 is effects. On the second message the values 0 and 2 both stop their
// channel, while channel 7 does not exist and leaves no log line.
TEST_F(ActionMessageTest, MusicAlwaysRepeatsAndOtherValuesStopChannels) {
    m->setAniAction("snd/ingame/0/1/0");
    ASSERT_FALSE(audioLog().empty());
    EXPECT_EQ(audioLog().back().action, AudioAction::Play);
    EXPECT_TRUE(audioLog().back().loop);  // loop field 0, still repeating
    engine().audio()->clearLog();
    m->setAniAction("snd/ingame/0/0/0|snd/fx/1/2/0|snd/fx/7/1/0");
    EXPECT_EQ(audioLines(), (std::vector<std::string>{"Music Stop", "Effect Stop"}));
}

struct Malformed {
    const char* msg;
    bool pausedAfter;  // an aniend before the fault clears it; one after it never runs
};

TEST_F(ActionMessageTest, AMalformedCommandDropsTheRestButKeepsWhatRan) {
    const Malformed cases[] = {
        {"aniend|snd/fx/1/1|snd/fx/1/1/0", false},                      // snd with four fields
        {"aniend|snd/fx/x/1/0|snd/fx/1/1/0", false},                    // channel not a number
        {"aniend|delay|snd/fx/1/1/0", false},                           // delay without T
        {"aniend|func/transition/close/Second/1|snd/fx/1/1/0", false},  // kind without function
        {"aniend|func/transition/close/Second/k/F|snd/fx/1/1/0", false},
        {"snd/fx/1/1|aniend", true},  // the aniend after the fault is dropped too
        {"snd/fx/1/ 1/0|aniend", true},
        {"func/transition/close/Second/0x1/F|aniend", true},
        // Delays take plain decimals only.
        {"delay/nan/nextani/A/b|aniend", true},
        {"delay/inf/nextani/A/b|aniend", true},
        {"delay/-inf|aniend", true},
        {"delay/0x5/nextani/A/b|aniend", true},
        {"delay/ 5/nextani/A/b|aniend", true},
        {"delay/5 /nextani/A/b|aniend", true},
        {"delay/1e1/nextani/A/b|aniend", true},
        {"delay/+5/nextani/A/b|aniend", true},
        {"delay/5.0.1/nextani/A/b|aniend", true},
        {"delay/./nextani/A/b|aniend", true},
        {"delay/1000000000000000000000000000000000000000/nextani/A/b|aniend", true},
        {"delay//nextani/A/b|aniend", true},
        {"aniend|delay/nan/nextani/A/b|snd/fx/1/1/0", false},
    };
    for (const Malformed& c : cases) {
        // Set again for each row, so a cleared pause proves that this row's aniend ran.
        m->isPause = true;
        m->listDelay.clear();
        engine().audio()->clearLog();
        m->setAniAction(c.msg);
        EXPECT_EQ(m->isPause, c.pausedAfter) << c.msg;
        EXPECT_TRUE(audioLog().empty()) << c.msg;
        EXPECT_TRUE(m->listDelay.empty()) << c.msg;
        EXPECT_EQ(TransitionScript::Instance()->bTransition, false) << c.msg;
    }
    // Gives a delay wrongly taken as zero or very short the time to fire. Longer ones, such as 5
    // (half a second), are caught by the listDelay check above.
    host->runSeconds(0.2f);
    EXPECT_EQ(stateOf("A"), "a");
}

// Delays count tenths of a second: 0.5 is 0.05 s, which falls within the 0.1 s run.
TEST_F(ActionMessageTest, AFractionalDelayIsAPlainDecimal) {
    m->setAniAction("delay/0.5/nextani/A/b");
    host->runSeconds(0.1f);
    EXPECT_EQ(stateOf("A"), "b");
}

// Unlike a malformed known command, an empty or unknown one does not end the message, so the
// aniend after it still runs. A nextani outside a delay counts as unknown.
TEST_F(ActionMessageTest, EmptyAndUnknownCommandsAreSkipped) {
    for (const char* msg : {"|aniend|", "aniend|", "bogus/1|aniend", "||nextani/x/y|aniend"}) {
        m->isPause = true;
        m->setAniAction(msg);
        EXPECT_FALSE(m->isPause) << msg;
    }
}

// The manager receives each func command with its name and fields unsplit, one call per command
// and in message order.
TEST_F(ActionMessageTest, FuncPassesTheWholeCommand) {
    m->setAniAction("func/OnSomething/3|func/Other");
    EXPECT_EQ(m->calls, (std::vector<std::string>{"func/OnSomething/3", "func/Other"}));
}

// The delay of 5 is due at 0.5 s. After 0.4 s nothing has changed, two seconds at time scale 0 add
// nothing, and 0.2 s more brings game time to 0.6 s.
TEST_F(ActionMessageTest, DelaySwitchesAnimatorStateAfterGameTime) {
    m->setAniAction("delay/5/nextani/A/b");
    host->runSeconds(0.4f);
    EXPECT_EQ(stateOf("A"), "a");
    World::current()->setTimeScale(0);
    host->runSeconds(2.0f);
    EXPECT_EQ(stateOf("A"), "a");
    World::current()->setTimeScale(1);
    host->runSeconds(0.2f);
    EXPECT_EQ(stateOf("A"), "b");
    // The fields stay in listDelay after the delay has fired.
    EXPECT_EQ(m->listDelay, (std::vector<std::string>{"delay", "5", "nextani", "A", "b"}));
}

TEST_F(ActionMessageTest, EveryDelayReadsTheLatestCommand) {
    // A at 1 s is replaced by B given 0.1 s later: B is played at 1 s and again at 2.1 s.
    Animator* b = find("B")->getComponent<Animator>();
    // A waiting delay keeps its due time but takes its target from listDelay when it fires, and
    // the next delay command overwrites that list.
    m->setAniAction("delay/10/nextani/A/b");
    host->runSeconds(0.1f);
    m->setAniAction("delay/20/nextani/B/b");
    // Now at 1.05 s: the first delay has fired and found B in the list.
    host->runSeconds(0.95f);
    EXPECT_EQ(stateOf("B"), "b");
    EXPECT_EQ(stateOf("A"), "a");
    // Puts B back so that the second firing can be seen. It must still be in "a" at 1.55 s and in
    // "b" at 2.2 s, past the due time of 2.1 s.
    b->play("a");
    host->runSeconds(0.5f);
    EXPECT_EQ(stateOf("B"), "a");
    host->runSeconds(0.65f);
    EXPECT_EQ(stateOf("B"), "b");
    EXPECT_EQ(stateOf("A"), "a");
}

// Both delays are due at 0.1 s, well within the 0.3 s run.
TEST_F(ActionMessageTest, ADelayWithoutATargetDoesNothing) {
    m->setAniAction("delay/1/nextani/Nobody/b|delay/1/nextani/Manager/b");
    host->runSeconds(0.3f);
    EXPECT_EQ(stateOf("A"), "a");  // and no crash on the manager without an animator
}

}  // namespace
