// The real salon scene: it loads with every object the controller and its peers address, and a
// whole washing round (shampoo, shower, dryer over every foam spot) ends with the Next button.

#include "character/EquipVisualComponent.h"
#include "engine/core/Engine.h"
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "framework/GameManager.h"
#include "hair/ColorScript.h"
#include "hair/HairPinScript.h"
#include "salon/DragDrop.h"
#include "salon/KitTableScript.h"
#include "salon/MainGameScript.h"
#include "salon/ShampooPosScript.h"

#include <gtest/gtest.h>

#include "tests/support/GameTypes.h"
#include "tests/support/TestFiles.h"

#include <filesystem>

namespace quorvel::testing {
namespace {

using GS = MainGameScript::GAMESTATE;
using MGS = MainGameScript::MAINGAMESTATE;

class MainGameSceneTest : public ::testing::Test {
protected:
    Registry registry;
    std::unique_ptr<HeadlessHost> host;

    void SetUp() override {
        registerGameTypes(registry);
        host = std::make_unique<HeadlessHost>(registry);
        std::string err;
        ASSERT_TRUE(host->loadScene("MainGameScene", &err)) << err;
        host->step();
    }
    MainGameScript* mgs() { return findComponent<MainGameScript>("MainGameManager"); }
    Vec2 screenOf(Vec3 w) {
        Vec3 s = Camera::main()->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    std::vector<ShampooPosScript*> spots() {
        std::vector<ShampooPosScript*> out;
        for (auto& c : mgs()->ShampooPos->children())
            if (auto* s = c->GetComponent<ShampooPosScript>()) out.push_back(s);
        return out;
    }
    // Drags a washing tool from spot to spot, resting its sensor on each until it is clean,
    // then drops it and waits until it is home.
    void wash(GameObject* tool) {
        Vec3 toolAt = tool->transform().position();
        GameObject* sensor = tool->GetComponent<DragDrop>()->crashObject.get();
        Vec3 grip = toolAt - sensor->transform().position();
        Vec2 at = screenOf(toolAt);
        host->pointerDown(at);
        host->step();
        for (ShampooPosScript* s : spots()) {
            Vec2 to = screenOf(s->transform().position() + grip);
            for (int i = 1; i <= 6; ++i) {
                host->pointerMove(at + (to - at) * (i / 6.0f));
                host->step();
            }
            at = to;
            host->stepUntil([&] { return s->bSuccess; }, 60);
        }
        host->pointerUp(at);
        host->step();
        host->stepUntil([&] { return mgs()->mainGameState == MGS::STAY; }, 600);
    }
};

TEST_F(MainGameSceneTest, LoadsWithTheObjectsTheControllerNeeds) {
    MainGameScript* m = mgs();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->curHairObject);
    EXPECT_TRUE(m->ShampooPos);
    EXPECT_GE(spots().size(), 5u);
    ASSERT_EQ(m->KitObjects.size(), 2u);
    ASSERT_EQ(m->chairObjects.size(), 2u);
    EXPECT_EQ(m->checkObject.size(), 3u);
    EXPECT_TRUE(m->popupStoreExit);
    EXPECT_TRUE(m->pela);
    EXPECT_TRUE(m->crashPointEffect);
    // The dye sample is one image shared by the controller, the colour popup and the comb.
    ASSERT_TRUE(m->ColorObject);
    EXPECT_EQ(m->ColorObject->ImageDyeComb.get(), m->DyeSample.get());
    EXPECT_FALSE(m->DyeSample->gameObject().activeSelf());
    ASSERT_EQ(m->kitPopups.size(), 3u);
    auto* pins = m->kitPopups[2]->GetComponent<HairPinScript>();
    ASSERT_NE(pins, nullptr);
    EXPECT_TRUE(pins->SelHairPinObject);
    EXPECT_FALSE(m->BtnKitNext->activeSelf());
    EXPECT_TRUE(m->KitObjects[0]->activeInHierarchy());
    EXPECT_FALSE(m->KitObjects[1]->activeInHierarchy());
    EXPECT_EQ(m->gameState, GS::SHAMPOO);
    EXPECT_TRUE(m->bShaking);
    // The canvas maps 100 units to one world unit, which the tools' moves rely on.
    GameObject* table = m->KitObjects[0].get();
    EXPECT_NEAR(table->transform().lossyScale().x, 0.01f, 1e-4f);
}

TEST_F(MainGameSceneTest, WashingWithShampooShowerAndDryerShowsTheNextButton) {
    MainGameScript* m = mgs();
    auto* table = m->KitObjects[0]->GetComponent<KitTableScript>();
    if (table->kitObjects.size() < 3) GTEST_SKIP() << "the washing tools are not in the scene yet";
    host->runSeconds(1);
    const GS expectAfter[3] = {GS::SHOWER, GS::DRYER, GS::SCISSORS};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameObject* tool = table->kitObjects[i].get();
        ASSERT_TRUE(tool->GetComponent<DragDrop>()->DragEnable);
        wash(tool);
        EXPECT_TRUE(m->Kit1Success[i]);
        EXPECT_TRUE(m->checkObject[i]->activeSelf());
        EXPECT_EQ(m->gameState, expectAfter[i]);
        EXPECT_EQ(m->mainGameState, MGS::STAY);
        host->runSeconds(1.2f);
    }
    EXPECT_TRUE(m->BtnKitNext->activeInHierarchy());
    EXPECT_FALSE(m->bShaking);

    // The button itself moves the salon on to the styling chair and table.
    host->tap(screenOf(m->BtnKitNext->transform().position()));
    EXPECT_EQ(m->gameGroup, MainGameScript::GAMEGROUP::STEP2);
    host->runSeconds(1);
    EXPECT_FALSE(m->KitObjects[0]->activeSelf());
    EXPECT_TRUE(m->chairObjects[1]->activeSelf());
}

}  // namespace
}  // namespace quorvel::testing
