// Shampoo, shower and dryer: effects and loops while dragged, the hand-over of the turn.

#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "hair/BaseKitPopupScript.h"
#include "hair/HairMainScript.h"
#include "tests/tools/ToolFixture.h"

namespace quorvel::testing {
namespace {

using GS = MainGameScript::GAMESTATE;

// Each test starts with a freshly loaded salon whose washing tools lie in KitTable0. The helpers
// take the bare tool name and build the path: "Shower" leads to KitTable0/Shower/Fx.
class WashingToolsTest : public ToolTest {
protected:
    // The base class sets up first, because loadSalon builds on what it prepares.
    void SetUp() override {
        ToolTest::SetUp();
        loadSalon();
    }
    ParticleSystem* fx(const std::string& tool) {
        return obj("KitTable0/" + tool + "/Fx")->getComponent<ParticleSystem>();
    }
    bool draggable(const std::string& tool) {
        return obj("KitTable0/" + tool)->getComponent<DragDrop>()->DragEnable;
    }
    bool popupOpen(int i) {
        return obj("Popup" + std::to_string(i))->getComponent<BaseKitPopupScript>()->bOpen;
    }
};

// Drives the start and stop calls directly instead of dragging, and checks picture and sound
// together after a frame.
TEST_F(WashingToolsTest, EffectAndLoopRunWhileDragged) {
    for (const auto& [name, clip] : std::vector<std::pair<std::string, std::string>>{
             {"Shampoo", "snd02"}, {"Shower", "snd11"}, {"Dryer", "snd06"}}) {
        SCOPED_TRACE(name);
        auto* t = toolAt<BaseObjectScript>("KitTable0/" + name);
        // Leaves only this tool's clip in the list. The " loop" ending in the log shows that the
        // clip was started as a loop.
        clearAudio();
        t->startParticle();
        host->step();
        EXPECT_TRUE(fx(name)->isEmitting());
        EXPECT_EQ(effectPlays(), std::vector<std::string>{clip + " loop"});
        EXPECT_FALSE(effectStopped());
        t->stopParticle();
        host->step();
        EXPECT_FALSE(fx(name)->isEmitting());
        EXPECT_TRUE(effectStopped());
    }
}

TEST_F(WashingToolsTest, ToolWithoutParticlesStillPlaysItsLoop) {
    auto* shower = toolAt<BaseObjectScript>("KitTable0/Shower");
    // With no effect to start, the sound must still begin and end. No frame is stepped here, so
    // both calls have to act on the sound at once.
    shower->EffectList.clear();
    clearAudio();
    shower->startParticle();
    EXPECT_EQ(effectPlays(), std::vector<std::string>{"snd11 loop"});
    shower->stopParticle();
    EXPECT_TRUE(effectStopped());
}

// Runs each tool's nextStep once without and once with its success flag. Without it nothing may
// move on. With it the finished tool loses its drag and its effect, and the next one becomes
// draggable and shakes; after the dryer the button appears instead.
TEST_F(WashingToolsTest, LandingHomeHandsTheTurnOnOnlyAfterSuccess) {
    struct Case {
        const char* tool;
        GS state;
        bool success;
        GS after;
        bool dragAfter[3];  // shampoo, shower, dryer
        bool effectShown;
        const char* shakes;  // tool playing "shake" afterwards, if any
        bool nextButton;
    };
    const Case cases[] = {
        {"Shampoo", GS::SHAMPOO, false, GS::SHAMPOO, {true, false, false}, true, nullptr, false},
        {"Shampoo", GS::SHAMPOO, true, GS::SHOWER, {false, true, false}, false, "Shower", false},
        {"Shower", GS::SHOWER, false, GS::SHOWER, {false, true, false}, true, nullptr, false},
        {"Shower", GS::SHOWER, true, GS::DRYER, {false, false, true}, false, "Dryer", false},
        {"Dryer", GS::DRYER, false, GS::DRYER, {false, false, true}, true, nullptr, false},
        {"Dryer", GS::DRYER, true, GS::SCISSORS, {false, false, false}, false, nullptr, true},
    };
    // Same order as dragAfter, since one index is used for both.
    const char* tools[] = {"Shampoo", "Shower", "Dryer"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + (c.success ? " done" : " not done"));
        MainGameScript* m = mgs();
        // nextStep is judged by the state and the flags, so both are set by hand. The state minus
        // one picks the slot, which works only for values 1 to 3; the dryer's slot is 2.
        m->gameState = c.state;
        m->Kit1Success = {false, false, false};
        m->Kit1Success[size_t(int(c.state) - 1)] = c.success;
        obj("BtnKitNext")->setActive(false);
        // One salon serves all six cases, so what an earlier case changed is put back. Without
        // "init", the shower's shake from the second case would still be playing in the third.
        for (int i = 0; i < 3; ++i) {
            obj(std::string("KitTable0/") + tools[i] + "/Fx")->setActive(true);
            obj(std::string("KitTable0/") + tools[i])->getComponent<DragDrop>()->DragEnable =
                tools[i] == std::string(c.tool);
            toolAt<BaseObjectScript>(std::string("KitTable0/") + tools[i])
                ->setPlayAni("init", -1, 1);
        }
        toolAt<BaseObjectScript>(std::string("KitTable0/") + c.tool)->nextStep();
        EXPECT_EQ(m->gameState, c.after);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(draggable(tools[i]), c.dragAfter[i]) << tools[i];
        EXPECT_EQ(obj(std::string("KitTable0/") + c.tool + "/Fx")->activeSelf(), c.effectShown);
        // The null test comes before the string is built, because a std::string must not be made
        // from a null pointer. With null, no tool at all may shake.
        for (const char* t : tools)
            EXPECT_EQ(stateOf(obj(std::string("KitTable0/") + t)) == "shake",
                      c.shakes && t == std::string(c.shakes))
                << t;
        EXPECT_EQ(obj("BtnKitNext")->activeSelf(), c.nextButton);
    }
}

TEST_F(WashingToolsTest, HairSwaysInTheWindOnlyWhileTheDryerIsHeld) {
    GameObject* hair = find("Hair");
    // Replaces the list of hair objects with Zone alone, so the test decides which hair the wind
    // can reach.
    hair->getComponent<HairMainScript>()->HairObjects = {find("Zone")};
    mgs()->curHairObject = hair;
    auto* dryer = toolAt<BaseObjectScript>("KitTable0/Dryer");
    // Reads the names anew at each call, which allows a comparison before, during and after the
    // drying.
    auto materials = [&] {
        std::vector<std::string> out;
        for (int g = 0; g < 4; ++g)
            out.push_back(piece(g)->getComponent<SpriteRenderer>()->material->name());
        return out;
    };
    const std::vector<std::string> own = materials();
    // If the pieces already had the wind material, the comparisons below would prove nothing.
    ASSERT_NE(own[0], "wind");
    dryer->startParticle();
    EXPECT_EQ(materials(), std::vector<std::string>(4, "wind"));
    dryer->stopParticle();  // no step completed: still back to their own
    EXPECT_EQ(materials(), own);
    // Holding the dryer for a moment does not complete its step.
    EXPECT_FALSE(mgs()->Kit1Success[2]);
}

TEST_F(WashingToolsTest, OnlyTheDryerClosesKitPopupsOnATap) {
    for (const auto& [name, closes] : std::vector<std::pair<std::string, bool>>{
             {"Shampoo", false}, {"Shower", false}, {"Dryer", true}}) {
        SCOPED_TRACE(name);
        // Opened again in each pass, so no tool depends on what the tap before it did to the
        // popup.
        mgs()->kitPopupOpen(2);
        ASSERT_TRUE(popupOpen(2));
        toolAt<BaseObjectScript>("KitTable0/" + name)->touchEvent();
        EXPECT_EQ(popupOpen(2), !closes);
    }
}

}  // namespace
}  // namespace quorvel::testing
