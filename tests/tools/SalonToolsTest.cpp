// The tools in the real salon, driven by touches the way a child plays.

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "hair/HairMainScript.h"
#include "salon/ShampooPosScript.h"
#include "tests/tools/ToolFixture.h"

namespace quorvel::testing {
namespace {

using GS = MainGameScript::GAMESTATE;
using MGS = MainGameScript::MAINGAMESTATE;

class SalonToolsTest : public ::testing::Test {
protected:
    Registry registry;
    std::unique_ptr<HeadlessHost> host;

    void SetUp() override {
        registerGameTypes(registry);
        host = std::make_unique<HeadlessHost>(registry);
        std::string error;
        ASSERT_TRUE(host->loadScene("MainGameScene", &error)) << error;
        ASSERT_TRUE(host->stepUntil([&] {
            MainGameScript* m = mgs();
            return m && !m->isPause && m->gameState == GS::SHAMPOO && tool("Shampoo");
        }));
        host->runSeconds(1.5f);
    }
    MainGameScript* mgs() {
        GameObject* o = Find("MainGameManager");
        return o ? o->GetComponent<MainGameScript>() : nullptr;
    }
    GameObject* tool(const std::string& name) {
        Transform* t = Find("MainCanvas")->transform().Find("KitTable0/" + name);
        return t ? &t->gameObject() : nullptr;
    }
    static Vec2 screen(Vec3 world) {
        Vec3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Drags a washing tool so that its sensor rests on every foam spot in turn.
    void scrubAllSpots(const std::string& name, int framesPerSpot) {
        GameObject* t = tool(name);
        auto* drag = t->GetComponent<DragDrop>();
        const Vec3 home = t->transform().position();
        const Vec3 sensor = drag->crashObject->transform().position();
        const Vec3 offset = sensor - home;
        std::vector<Vec2> path{screen(home)};
        for (int i = 1; i <= 6; ++i)
            path.push_back(screen(home + Vec3{0.05f * float(i), 0.05f * float(i), 0}));
        for (GameObject* spot : FindGameObjectsWithTag("Pos"))
            for (int f = 0; f < framesPerSpot; ++f)
                path.push_back(screen(spot->transform().position() - offset));
        host->pointerDown(path[0]);
        host->step();
        for (size_t i = 1; i < path.size(); ++i) {
            host->pointerMove(path[i]);
            host->step();
            if (i == path.size() / 2) midDrag(name);
        }
        host->pointerUp(path.back());
        host->step();
    }
    virtual void midDrag(const std::string& name) {
        GameObject* fx = tool(name)->GetComponent<BaseObjectScript>()->EffectList[0].get();
        EXPECT_TRUE(fx->GetComponent<ParticleSystem>()->isEmitting()) << name;
        EXPECT_EQ(mgs()->mainGameState, MGS::RUNNING);
    }
};

TEST_F(SalonToolsTest, WashingHandsTheTurnFromShampooToShowerToDryerThenShowsNext) {
    ASSERT_FALSE(FindGameObjectsWithTag("Pos").empty());
    struct Step {
        const char* tool;
        GS after;
        const char* next;
    };
    for (const Step& s : {Step{"Shampoo", GS::SHOWER, "Shower"}, Step{"Shower", GS::DRYER, "Dryer"},
                          Step{"Dryer", GS::SCISSORS, nullptr}}) {
        SCOPED_TRACE(s.tool);
        EXPECT_TRUE(tool(s.tool)->GetComponent<DragDrop>()->DragEnable);
        scrubAllSpots(s.tool, 14);
        ASSERT_TRUE(host->stepUntil([&] { return mgs()->mainGameState == MGS::STAY; }));
        EXPECT_EQ(mgs()->gameState, s.after);
        EXPECT_FALSE(tool(s.tool)->GetComponent<DragDrop>()->DragEnable);
        EXPECT_FALSE(tool(s.tool)->GetComponent<BaseObjectScript>()->EffectList[0]->activeSelf());
        if (s.next) EXPECT_TRUE(tool(s.next)->GetComponent<DragDrop>()->DragEnable);
        host->runSeconds(0.5f);
    }
    EXPECT_TRUE(mgs()->BtnKitNext->activeSelf());
}

TEST_F(SalonToolsTest, AnUnfinishedStrokeKeepsTheTurn) {
    scrubAllSpots("Shampoo", 2);
    ASSERT_TRUE(host->stepUntil([&] { return mgs()->mainGameState == MGS::STAY; }));
    EXPECT_EQ(mgs()->gameState, GS::SHAMPOO);
    EXPECT_TRUE(tool("Shampoo")->GetComponent<DragDrop>()->DragEnable);
    EXPECT_FALSE(tool("Shower")->GetComponent<DragDrop>()->DragEnable);
    EXPECT_FALSE(tool("Shampoo")
                     ->GetComponent<BaseObjectScript>()
                     ->EffectList[0]
                     ->GetComponent<ParticleSystem>()
                     ->isEmitting());
}

}  // namespace
}  // namespace quorvel::testing
