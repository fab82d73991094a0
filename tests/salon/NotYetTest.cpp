// Nothing is refused in silence: in the real salon a tool used out of turn, a styling tool let
// go beside the hair and the comb before a colour each answer with a gentle "not yet" (a wiggle
// and a soft sound) while the tool that is due shakes.

#include "engine/animation/Animator.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Toast.h"
#include "salon/MainGameScript.h"
#include "salon/ShampooPosScript.h"
#include "salon/WashGuideScript.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quorvel::testing {
namespace {

class NotYetTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
        startHost(HeadlessHost::Config{});
        ASSERT_TRUE(openSalon(-1, 0.5f));
    }
    MainGameScript* mgs() { return find<MainGameScript>("MainGameManager"); }
    GameObject* tool(int table, const char* name) {
        Transform* t = mgs()->KitObjects[size_t(table)]->transform().find(name);
        return t ? &t->gameObject() : nullptr;
    }
    static Vec2 screen(Vec3 world) {
        Vec3 s = Camera::main()->worldToScreenPoint(world);
        return {s.x, s.y};
    }
    static Vec2 screen(GameObject* o) { return screen(o->transform().position()); }
    static std::string state(GameObject* o) {
        auto* a = o->getComponent<Animator>();
        return a ? a->getCurrentAnimatorStateInfo(0).name : "";
    }
    int heard(const std::string& clip) {
        auto p = played();
        return int(std::count(p.begin(), p.end(), clip));
    }
    void toStyling() {
        mgs()->OnKitNextButton();
        host->runSeconds(1.5f);
        played();
    }
};

TEST_F(NotYetTest, AWashingToolOutOfTurnSaysNotYetAndTheDueOneShakes) {
    MainGameScript* m = mgs();
    GameObject* shampoo = tool(0, "Shampoo");
    // Between two shakes the shampoo rests; a tap on the shower or the dryer wakes it at once.
    for (const char* name : {"Shower", "Dryer"}) {
        SCOPED_TRACE(name);
        m->stopShake(-1);
        host->step();
        ASSERT_NE(state(shampoo), "shake");
        host->tap(screen(tool(0, name)));
        EXPECT_EQ(state(tool(0, name)), "notyet");
        EXPECT_EQ(heard("notyet"), 1);
        EXPECT_EQ(state(shampoo), "shake");
        EXPECT_EQ(m->gameState, MainGameScript::GAMESTATE::SHAMPOO) << "nothing else changes";
        host->runSeconds(1);
    }
    // The tool that is due says nothing of the kind.
    host->tap(screen(shampoo));
    EXPECT_EQ(heard("notyet"), 0);
}

TEST_F(NotYetTest, AStylingToolLetGoBesideTheHairSaysNotYetOnItsWayHome) {
    toStyling();
    GameObject* scissors = tool(1, "Scissors");
    Vec2 from = screen(scissors);
    Vec2 beside = screen(Vec3{-5.5f, 6.5f, 0});  // the wall, far from the hair
    host->drag({from, from + Vec2{30, 30}, beside});
    EXPECT_EQ(heard("notyet"), 1);
    EXPECT_EQ(state(scissors), "notyet");
    EXPECT_TRUE(host->stepUntil(
        [&] { return mgs()->mainGameState != MainGameScript::MAINGAMESTATE::RUNNING; }, 300));
    // A cut on the hair is no refusal.
    Vec2 hair = screen(mgs()->curHairObject->transform().position() + Vec3{0, 1.8f, 0});
    from = screen(scissors);
    host->drag({from, from + Vec2{30, 30}, hair});
    EXPECT_EQ(heard("notyet"), 0);
}

TEST_F(NotYetTest, TheCombBeforeAColourShowsThePaletteAndTheDyeShakes) {
    toStyling();
    GameObject* dye = tool(1, "Dye");
    host->tap(screen(tool(1, "DyeComb")));
    host->step();
    Toast& toast = Toast::current();
    ASSERT_TRUE(toast.visible());
    EXPECT_FALSE(toast.text().empty()) << "the words stay";
    ASSERT_TRUE(toast.icon());
    EXPECT_EQ(toast.icon()->path(), "UI/Icon_Palette");
    auto p = played();
    for (const char* clip : {"notyet", "toast"})
        EXPECT_EQ(std::count(p.begin(), p.end(), clip), 1) << clip;
    EXPECT_EQ(state(tool(1, "DyeComb")), "notyet");
    EXPECT_EQ(state(dye), "shake");
    host->runSeconds(1.5f);
    EXPECT_NE(state(dye), "shake") << "the bottle shakes once and rests";
}

// Stuck at washing: after a few seconds without progress the finger guide rubs over the next
// spot to wash; it goes as soon as the child picks the tool up or a spot moves on.
TEST_F(NotYetTest, TheWashingGuideShowsTheStrokeWhenNoSpotMovesOn) {
    auto* guide = find<WashGuideScript>("WashGuide");
    ASSERT_TRUE(guide);
    MainGameScript* m = mgs();
    auto spot = [&](int i) {
        return m->ShampooPos->children()[size_t(i)]->getComponent<ShampooPosScript>();
    };
    host->runSeconds(guide->idleSeconds - 1);
    EXPECT_FALSE(guide->guiding());
    host->runSeconds(1.5f);
    ASSERT_TRUE(guide->guiding());
    EXPECT_EQ(guide->target(), &spot(0)->gameObject());
    // Over the rubbing, the finger stays near the spot and moves about on it.
    host->runSeconds(guide->glideSeconds + 0.3f);
    Vec3 at = spot(0)->transform().position();
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 60; ++i) {
        host->step();
        Vec3 p = guide->guide->transform().position();
        EXPECT_LT(std::fabs(p.y - at.y), guide->rubSize.y + 0.01f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_GT(maxX - minX, guide->rubSize.x) << "it rubs, not taps";
    EXPECT_TRUE(guide->trail->emitting);

    // A spot that moves on sends it away; with the first spot done it shows the next one.
    for (int i = 0; i < 11; ++i)
        spot(0)->addHP(100);
    host->step();
    EXPECT_FALSE(guide->guiding());
    EXPECT_FALSE(guide->guide->activeSelf());
    host->runSeconds(guide->idleSeconds + 0.5f);
    ASSERT_TRUE(guide->guiding());
    EXPECT_EQ(guide->target(), &spot(1)->gameObject());
    // A tool in hand sends it away too.
    Vec2 from = screen(tool(0, "Shampoo"));
    host->pointerDown(from);
    host->step();
    host->pointerMove(from + Vec2{40, 40});
    host->step();
    EXPECT_FALSE(guide->guiding());
    host->pointerUp(from + Vec2{40, 40});
    host->runSeconds(2);
    // No guide once washing is over.
    m->gameState = MainGameScript::GAMESTATE::SCISSORS;
    host->runSeconds(guide->idleSeconds + 1);
    EXPECT_FALSE(guide->guiding());
}

}  // namespace
}  // namespace quorvel::testing
