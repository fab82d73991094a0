// The tools in the real salon, driven by touches the way a child plays: the whole washing
// round ends with the Next button, which brings the styling table.

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "framework/SoundManager.h"
#include "frontend/PopupStoreExitScript.h"
#include "hair/HairMainScript.h"
#include "salon/ShampooPosScript.h"
#include "tests/tools/ToolFixture.h"

namespace quorvel::testing {
namespace {

using GS = MainGameScript::GAMESTATE;
using MGS = MainGameScript::MAINGAMESTATE;

// Touches are fed to the headless host as screen points, so a tool is picked up, dragged and
// dropped through the same input path as in play, and the tests then read the controller and the
// hair zones. The helpers plan a drag in world space, shift it by the distance between the tool
// and its sensor, and convert each point through the main camera. Washing has to finish before the
// Next button is tapped; the styling tests skip it by calling OnKitNextButton() themselves. After
// a release, results are read once the controller has gone back to STAY.
class SalonToolsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
        startHost(HeadlessHost::Config{});
        ASSERT_TRUE(openSalon(-1, 1.5f));
    }
    // Gives null when the loaded scene has no controller object, which the held-tool test uses to
    // decide whether the salon has to be opened again.
    MainGameScript* mgs() {
        GameObject* o = find("MainGameManager");
        return o ? o->getComponent<MainGameScript>() : nullptr;
    }
    GameObject* tool(const std::string& name, int table = 0) {
        Transform* t =
            find("MainCanvas")->transform().find("KitTable" + std::to_string(table) + "/" + name);
        return t ? &t->gameObject() : nullptr;
    }
    // Collected afresh from the current hair object at each call. The styling test matches zones
    // by index across calls, so their order has to stay the same.
    std::vector<HairManagerScript*> zones() {
        std::vector<HairManagerScript*> out;
        auto* hms = mgs()->curHairObject->getComponent<HairMainScript>();
        for (const Handle<GameObject>& z : hms->HairObjects)
            out.push_back(z->getComponent<HairManagerScript>());
        return out;
    }
    // Drops a styling tool with its sensor on the middle of the fringe.
    void dropOnFringe(const std::string& name) {
        GameObject* t = tool(name, 1);
        auto* drag = t->getComponent<DragDrop>();
        // The finger moves the tool by its own position, but it is the sensor that has to meet the
        // hair. The path therefore ends at target - offset: with a sensor 0.5 above the tool, the
        // tool stops 0.5 below the target.
        const Vec3 home = t->transform().position();
        const Vec3 offset =
            drag->crashObject ? drag->crashObject->transform().position() - home : Vec3{};
        HairManagerScript* front = nullptr;
        for (HairManagerScript* z : zones())
            if (z->HairKind == HairManagerScript::HAIRKIND::FRONT) front = z;
        ASSERT_NE(front, nullptr);
        // The target hangs on the piece showing at this moment, so it is worked out anew for each
        // drop, after earlier cuts or growth.
        const Vec3 target = front->getCurHairObject()->transform().position() + Vec3{0, -0.6f, 0};
        std::vector<Vec2> path{screen(home)};
        // Twenty equal steps lead from home to the goal, i = 20 landing exactly on it. Ten repeats
        // of the last point then let the tool rest there before it is released.
        for (int i = 1; i <= 20; ++i)
            path.push_back(screen(home + (target - offset - home) * (float(i) / 20)));
        for (int i = 0; i < 10; ++i)
            path.push_back(path.back());
        host->drag(path);
    }
    static Vec2 screen(Vec3 world) {
        Vec3 s = Camera::main()->worldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Drags a washing tool so that its sensor rests on every foam spot in turn.
    void scrubAllSpots(const std::string& name, int framesPerSpot) {
        GameObject* t = tool(name);
        auto* drag = t->getComponent<DragDrop>();
        const Vec3 home = t->transform().position();
        const Vec3 sensor = drag->crashObject->transform().position();
        const Vec3 offset = sensor - home;
        std::vector<Vec2> path{screen(home)};
        // Six small moves, 0.3 units in all on each axis, get the drag going before the tool jumps
        // to the first spot.
        for (int i = 1; i <= 6; ++i)
            path.push_back(screen(home + Vec3{0.05f * float(i), 0.05f * float(i), 0}));
        // The whole route is laid out before the finger goes down, so it stays the same even if
        // the spots change while they are scrubbed.
        for (GameObject* spot : findGameObjectsWithTag("Pos"))
            for (int f = 0; f < framesPerSpot; ++f)
                path.push_back(screen(spot->transform().position() - offset));
        host->pointerDown(path[0]);
        host->step();
        for (size_t i = 1; i < path.size(); ++i) {
            host->pointerMove(path[i]);
            host->step();
            // Called once, with the finger still down. For three spots of 14 frames the path has 7
            // + 42 = 49 points, so the call comes at point 24, on the second spot.
            if (i == path.size() / 2) midDrag(name);
        }
        host->pointerUp(path.back());
        host->step();
    }
    // Virtual, so that a derived fixture can look at something else in the middle of the stroke.
    virtual void midDrag(const std::string& name) {
        GameObject* fx = tool(name)->getComponent<BaseObjectScript>()->EffectList[0].get();
        EXPECT_TRUE(fx->getComponent<ParticleSystem>()->isEmitting()) << name;
        EXPECT_EQ(mgs()->mainGameState, MGS::RUNNING);
    }
};

TEST_F(SalonToolsTest, WashingHandsTheTurnFromShampooToShowerToDryerThenShowsNext) {
    ASSERT_FALSE(findGameObjectsWithTag("Pos").empty());
    struct Step {
        const char* tool;
        GS after;
        const char* next;
    };
    // Each finished tool moves gameState on and unlocks the one after it. The dryer is the last of
    // the round, so it has no next tool to check.
    const Step steps[] = {{"Shampoo", GS::SHOWER, "Shower"},
                          {"Shower", GS::DRYER, "Dryer"},
                          {"Dryer", GS::SCISSORS, nullptr}};
    for (size_t i = 0; i < 3; ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(s.tool);
        EXPECT_TRUE(tool(s.tool)->getComponent<DragDrop>()->DragEnable);
        scrubAllSpots(s.tool, 14);
        // The controller may stay busy for some frames after the release, so the results are read
        // only once it is free.
        ASSERT_TRUE(host->stepUntil([&] { return mgs()->mainGameState == MGS::STAY; }));
        EXPECT_EQ(mgs()->gameState, s.after);
        EXPECT_TRUE(mgs()->Kit1Success[i]);
        EXPECT_TRUE(mgs()->checkObject[i]->activeSelf());
        EXPECT_FALSE(tool(s.tool)->getComponent<DragDrop>()->DragEnable);
        EXPECT_FALSE(tool(s.tool)->getComponent<BaseObjectScript>()->EffectList[0]->activeSelf());
        if (s.next) {
            EXPECT_TRUE(tool(s.next)->getComponent<DragDrop>()->DragEnable);
        }
        host->runSeconds(0.5f);
    }
    EXPECT_TRUE(mgs()->BtnKitNext->activeSelf());
    EXPECT_FALSE(mgs()->bShaking);
    EXPECT_TRUE(findGameObjectsWithTag("Pos").empty()) << "the foam spots are off after washing";

    // The button itself moves the salon on to the styling chair and table.
    host->tap(screen(mgs()->BtnKitNext->transform().position()));
    EXPECT_EQ(mgs()->gameGroup, MainGameScript::GAMEGROUP::STEP2);
    // The group has changed with the tap already, but the tables and chairs get a second to change
    // over.
    host->runSeconds(1);
    EXPECT_FALSE(mgs()->KitObjects[0]->activeSelf());
    EXPECT_TRUE(mgs()->chairObjects[1]->activeSelf());
    EXPECT_TRUE(tool("Scissors", 1)->activeInHierarchy());
}

// Two frames on each spot are too few where fourteen were enough, so the shampoo keeps the turn
// and stays draggable, but its foam still stops when it is released.
TEST_F(SalonToolsTest, AnUnfinishedStrokeKeepsTheTurn) {
    scrubAllSpots("Shampoo", 2);
    ASSERT_TRUE(host->stepUntil([&] { return mgs()->mainGameState == MGS::STAY; }));
    EXPECT_EQ(mgs()->gameState, GS::SHAMPOO);
    EXPECT_TRUE(tool("Shampoo")->getComponent<DragDrop>()->DragEnable);
    EXPECT_FALSE(tool("Shower")->getComponent<DragDrop>()->DragEnable);
    EXPECT_FALSE(tool("Shampoo")
                     ->getComponent<BaseObjectScript>()
                     ->EffectList[0]
                     ->getComponent<ParticleSystem>()
                     ->isEmitting());
}

// However the salon leaves a washing tool that is still held, its loop ends with it.
TEST_F(SalonToolsTest, AHeldToolsLoopEndsWhenTheSalonLeavesIt) {
    struct Case {
        const char* name;
        std::function<void()> leave;
        std::function<void()> comeBack = nullptr;  // the loop goes on after it
    };
    // Only the back key has a way back: cancelling the exit popup while the finger is still down
    // has to start the loop again.
    const Case cases[] = {
        {"put down", [&] { host->pointerUp(screen(tool("Shampoo")->transform().position())); }},
        {"back key", [&] { host->pressBack(); },
         [&] { mgs()->popupStoreExit->getComponent<PopupStoreExitScript>()->onCancel(); }},
        {"table hidden", [&] { mgs()->KitObjects[0]->setActive(false); }},
        {"tool destroyed", [&] { engine().destroy(tool("Shampoo")); }},
        {"scene change", [&] { engine().loadScene("MenuScene"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!mgs()) {
            ASSERT_TRUE(openSalon(-1, 1.5f));
        }
        const Vec3 home = tool("Shampoo")->transform().position();
        host->pointerDown(screen(home));
        host->step();
        for (int i = 1; i <= 6; ++i) {
            host->pointerMove(screen(home + Vec3{0.05f * float(i), 0.05f * float(i), 0}));
            host->step();
        }
        // Fetched before the tool is left and used again afterwards, even across the scene change,
        // so the manager has to outlive the salon scene.
        SoundManager* sm = SoundManager::Instance();
        // Unless the loop is heard first, the silence checked below would prove nothing.
        ASSERT_TRUE(sm->effectSource->isPlaying());
        c.leave();
        host->step(3);
        EXPECT_FALSE(sm->effectSource->isPlaying());
        if (c.comeBack) {
            c.comeBack();
            host->runSeconds(1);
            EXPECT_TRUE(sm->effectSource->isPlaying());
        }
        // The finger is lifted in each case, even where it is up already, so that no touch carries
        // over into the next one.
        host->pointerUp(screen(home));
        host->step();
        // A hidden table or a destroyed tool would spoil the next case, so each one ends by
        // loading the scene anew.
        engine().loadScene("MainGameScene");
        host->step(2);
    }
}

TEST_F(SalonToolsTest, StylingToolsChangeTheFringeTheyAreDroppedOn) {
    mgs()->OnKitNextButton();
    host->runSeconds(2);
    ASSERT_EQ(mgs()->gameGroup, MainGameScript::GAMEGROUP::STEP2);
    struct Case {
        const char* tool;
        int gradeChange;
        HairManagerScript::HAIRSTATE state;
    };
    using HS = HairManagerScript::HAIRSTATE;
    // The order matters, since the cases share one salon. The tonic gives back the grade the
    // scissors took, and both expect the NORMAL style, so they have to run before the irons change
    // it.
    for (const Case& c : {Case{"Scissors", -1, HS::NORMAL}, Case{"Growth", 1, HS::NORMAL},
                          Case{"Straightener", 0, HS::STRAIGHT}, Case{"WaveIron", 0, HS::WAVE1}}) {
        SCOPED_TRACE(c.tool);
        std::vector<int> before;
        for (HairManagerScript* z : zones())
            before.push_back(z->HairGrade);
        dropOnFringe(c.tool);
        ASSERT_TRUE(host->stepUntil([&] { return mgs()->mainGameState == MGS::STAY; }));
        for (size_t i = 0; i < zones().size(); ++i) {
            HairManagerScript* z = zones()[i];
            const bool front = z->HairKind == HairManagerScript::HAIRKIND::FRONT;
            // Only the fringe may change. If it starts at grade 2, the scissors leave 1, the tonic
            // brings back 2 and the irons keep it, while the other zones stay at their earlier
            // grade.
            EXPECT_EQ(z->HairGrade, before[i] + (front ? c.gradeChange : 0)) << z->getStringKind();
            if (front) {
                EXPECT_EQ(z->HairState, c.state);
            }
        }
        host->runSeconds(0.5f);
    }
}

TEST_F(SalonToolsTest, TapToolsDraggedOntoTheHairOpenTheirPopupAndNeverLockTheSalon) {
    mgs()->OnKitNextButton();
    host->runSeconds(2);
    for (const auto& [name, popup] :
         {std::pair<const char*, int>{"Dye", 0}, {"HeadbandKit", 1}, {"HairpinKit", 2}}) {
        SCOPED_TRACE(name);
        dropOnFringe(name);
        // Opening a popup is not an action that later frees the controller, so a drop that left it
        // in RUNNING would keep the salon locked.
        EXPECT_NE(mgs()->mainGameState, MGS::RUNNING);
        EXPECT_TRUE(mgs()->isKitPopupOpen(popup));
        host->runSeconds(0.5f);
    }
    // Play goes on: the scissors still cut.
    mgs()->kitPopupOpen(-1);
    host->runSeconds(0.5f);
    int before = -1;
    for (HairManagerScript* z : zones())
        if (z->HairKind == HairManagerScript::HAIRKIND::FRONT) before = z->HairGrade;
    dropOnFringe("Scissors");
    ASSERT_TRUE(host->stepUntil([&] { return mgs()->mainGameState == MGS::STAY; }));
    for (HairManagerScript* z : zones())
        if (z->HairKind == HairManagerScript::HAIRKIND::FRONT) {
            EXPECT_EQ(z->HairGrade, before - 1);
        }
}

}  // namespace
}  // namespace quorvel::testing
