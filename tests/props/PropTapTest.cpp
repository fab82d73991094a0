// The props of the salon and the menu: a tap on one makes it move with its own sound and come
// back to rest, again and again, without touching the game; a press on a button in front of a
// prop is the button's alone.

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "frontend/MenuScript.h"
#include "salon/MainGameScript.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quorvel::testing {
namespace {

struct PropCase {
    const char* scene;
    const char* background;  // the object whose picture the props stand on
    const char* prop;
    const char* sound;
    Vec2 onArt;  // a point of the prop's art, in pixels of its 1280 x 1920 background
};

const PropCase kProps[] = {
    {"MainGameScene", "BG", "LampLeft", "proptap", {190, 300}},
    {"MainGameScene", "BG", "LampRight", "proptap", {1090, 300}},
    {"MainGameScene", "BG", "FrameLeft", "prop_knock", {110, 470}},
    {"MainGameScene", "BG", "FrameRight", "prop_knock", {1170, 460}},
    {"MainGameScene", "BG", "HangingPlantLeft", "prop_rustle", {60, 330}},
    {"MainGameScene", "BG", "HangingPlantRight", "prop_rustle", {1160, 330}},
    {"MainGameScene", "BG", "BottlesLeft", "prop_clink", {86, 650}},
    {"MainGameScene", "BG", "BottlesRight", "prop_clink", {1166, 680}},
    {"MainGameScene", "BG", "PotLeft", "prop_rustle", {92, 1290}},
    {"MainGameScene", "BG", "PotRight", "prop_rustle", {1172, 1290}},
    {"MenuScene", "Background", "Clock", "prop_tick", {1090, 420}},
    {"MenuScene", "Background", "Picture", "prop_knock", {190, 450}},
    {"MenuScene", "Background", "FloorLamp", "proptap", {1130, 930}},
    {"MenuScene", "Background", "Plant", "prop_rustle", {122, 1190}},
    {"MenuScene", "Background", "Bunting", "prop_flutter", {640, 100}},
};

class PropTapTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
        startHost(HeadlessHost::Config{});
    }
    void open(const char* scene) {
        ASSERT_TRUE(openScene(scene));
        host->runSeconds(1.0f);
        played();
    }
    // A point of the background's picture, in pixels from its top left, on the screen.
    static Vec2 screenOf(const char* background, Vec2 px) {
        Vec2 world = at(background)
                         ->transform()
                         .localToWorld()
                         .apply({(px.x - 640) / 100, (960 - px.y) / 100});
        Vec3 s = Camera::main()->worldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    // How far the prop and its parts are from rest: degrees turned, or percent squashed.
    static float offRest(const char* prop) {
        float most = 0;
        auto pose = [&](Transform& t) {
            most = std::max(most, std::fabs(t.localRotation()));
            most = std::max(most, 100 * std::fabs(t.localScale().x - 1));
            most = std::max(most, 100 * std::fabs(t.localScale().y - 1));
        };
        Transform& t = findProp(prop)->transform();
        pose(t);
        for (int i = 0; i < t.childCount(); ++i)
            pose(*t.getChild(i));
        return most;
    }
    static GameObject* findProp(const char* name) { return quorvel::find(name); }
    int heard(const char* clip) {
        std::vector<std::string> p = played();
        return int(std::count(p.begin(), p.end(), clip));
    }
};

TEST_F(PropTapTest, ATapMovesThePropWithItsSoundAndItComesBackToRestEveryTime) {
    std::string loaded;
    for (const PropCase& c : kProps) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.prop);
        if (loaded != c.scene) {
            open(c.scene);
            loaded = c.scene;
        }
        GameObject* prop = findProp(c.prop);
        ASSERT_TRUE(prop);
        EXPECT_LT(offRest(c.prop), 1e-3f) << "at rest before the tap";
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            host->tap(screenOf(c.background, c.onArt));
            host->runSeconds(0.2f);
            EXPECT_GT(offRest(c.prop), 1.0f) << "moves";
            EXPECT_EQ(heard(c.sound), 1);
            host->runSeconds(2.0f);
            EXPECT_LT(offRest(c.prop), 1e-3f) << "back at rest";
        }
    }
}

TEST_F(PropTapTest, TappingEveryPropNeitherStartsNorHoldsUpPlay) {
    open("MainGameScene");
    MainGameScript* m = find<MainGameScript>("MainGameManager");
    ASSERT_TRUE(m);
    for (const PropCase& c : kProps)
        if (std::string(c.scene) == "MainGameScene") host->tap(screenOf(c.background, c.onArt));
    host->runSeconds(0.5f);
    EXPECT_FALSE(m->isPause);
    EXPECT_EQ(m->gameGroup, MainGameScript::GAMEGROUP::STEP1);
    EXPECT_EQ(m->gameState, MainGameScript::GAMESTATE::SHAMPOO);
    EXPECT_NE(m->mainGameState, MainGameScript::MAINGAMESTATE::RUNNING);
    EXPECT_EQ(engine().timeScale(), 1.0f);

    open("MenuScene");
    auto* menu = find<MenuScript>("MenuManager");
    ASSERT_TRUE(menu);
    for (const PropCase& c : kProps)
        if (std::string(c.scene) == "MenuScene") host->tap(screenOf(c.background, c.onArt));
    host->runSeconds(0.5f);
    EXPECT_FALSE(menu->isPause);
    EXPECT_EQ(engine().timeScale(), 1.0f);
    EXPECT_TRUE(find("MenuManager")) << "still in the menu";
}

TEST_F(PropTapTest, APressOnAButtonInFrontOfAPropIsTheButtons) {
    open("MenuScene");
    // The first customer's button stands in front of the plant's pot.
    Vec2 onBoth = screenOf("Background", {130, 1380});
    host->tap(onBoth);
    host->runSeconds(0.2f);
    EXPECT_LT(offRest("Plant"), 1e-3f);
    EXPECT_EQ(heard("prop_rustle"), 0);
}

}  // namespace
}  // namespace quorvel::testing
