// One-instance services and the game state.
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "framework/AnalyticsStartup.h"
#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "tests/framework/FrameworkFixture.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using SingletonTest = FrameworkTest;

// Compares the pointer and a changed field across a scene change: GameStage is 3 before it, so a
// fresh manager that took over would show up in either check.
TEST_F(SingletonTest, ASecondCopyRemovesItselfAndTheFirstKeepsItsState) {
    {
        DataError err;
        ASSERT_TRUE(host->loadScene("First", err)) << err.str();
    }
    host->step();
    GameManager* gm = GameManager::Instance();
    gm->GameStage = 3;
    engine().loadScene("Second");  // holds another GameManager
    host->step(2);
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_EQ(gm->GameStage, 3);
    // The pointer check would pass with a second copy still alive beside the first, so the live
    // objects are counted as well.
    int copies = 0;
    engine().forEachLiveObject(
        [&](GameObject* o) { copies += o->getComponent<GameManager>() ? 1 : 0; });
    EXPECT_EQ(copies, 1);
}

TEST_F(SingletonTest, InstanceMakesABareObjectNamedAfterTheType) {
    // HasInstance() only asks, while Instance() creates the object when there is none. The order
    // matters: after the next line this check could no longer hold.
    EXPECT_FALSE(SoundManager::HasInstance());
    SoundManager* sm = SoundManager::Instance();
    ASSERT_NE(sm, nullptr);
    EXPECT_EQ(sm->gameObject().name, "SoundManager");
    EXPECT_EQ(SoundManager::Instance(), sm);
    sm->Play("anything", true, false, 0, nullptr, 1);  // no container: nothing, no crash
}

// Asks for the GameManager from its own Awake and keeps the answer, so the test can compare it
// later with the component the scene file describes.
struct EarlyAsker : Behaviour {
    GameManager* seen = nullptr;
    void Awake() override { seen = GameManager::Instance(); }
};

TEST_F(SingletonTest, AnInstanceFoundBeforeItsCreationStepKeepsItsRegistration) {
    // The low order puts this Awake ahead of GameManager's own. Instance() must then find a
    // component that sits in the scene but has not yet had its creation step.
    registry.type<EarlyAsker>("EarlyAsker").executionOrder(-500);
    write("scenes/Asking.json", R"({ "objects": [
        { "name": "Asker", "components": [ { "type": "EarlyAsker" } ] },
        { "name": "GM", "components": [ { "type": "GameManager" } ] } ] })");
    ASSERT_TRUE(sceneLoads(*host, "Asking"));
    auto* asker = find("Asker")->getComponent<EarlyAsker>();
    host->step(2);
    ASSERT_NE(find("GM"), nullptr);
    // Had Instance() made a spare object, the two pointers would differ. The check after it shows
    // that GM's own creation step, which ran later, left the registration as it was.
    EXPECT_EQ(asker->seen, find("GM")->getComponent<GameManager>());
    EXPECT_EQ(GameManager::Instance(), asker->seen);
}

TEST_F(SingletonTest, FirstRunStoresFirstOnceAndSwitchesMultiTouchOff) {
    {
        DataError err;
        ASSERT_TRUE(host->loadScene("First", err)) << err.str();
    }
    // The default of -1 tells a key that was never written apart from a stored value.
    EXPECT_EQ(engine().settings().getInt("First", -1), 1);
    EXPECT_FALSE(engine().input().multiTouchEnabled);
    EXPECT_EQ(GameManager::Instance()->GameStage, 0);
    host->step();
    EXPECT_TRUE(engine().settings().save());
}

// Languages outside the supported set, and the empty string, fall back to "en". Chinese needs its
// script: "zh-Hans" is kept, but plain "zh" gives "en". The old Indonesian code "in" becomes "id".
TEST(GameManagerLanguage, SystemLanguagesMapToTheGamesLocaleCodes) {
    struct Case {
        const char* lang;
        const char* code;
    };
    for (Case c : {Case{"de", "en"}, Case{"zh-Hans", "zh-Hans"}, Case{"zh-Hant", "zh-Hant"},
                   Case{"zh", "en"}, Case{"in", "id"}, Case{"es", "es"}, Case{"pt", "pt"},
                   Case{"ja", "ja"}, Case{"xx", "en"}, Case{"", "en"}})
        EXPECT_EQ(GameManager::localeCodeFor(c.lang), c.code) << c.lang;
}

TEST_F(SingletonTest, AnalyticsKeepsTheServiceOrLogsTheStatus) {
    std::vector<std::string> errors;
    log::setSink([&](const std::string& level, const std::string& line) {
        if (level == "error") errors.push_back(line);
    });
    AnalyticsService::simulateStatus(DependencyStatus::UnavailableMissing);
    auto* a = engine().createObject("A")->addComponent<AnalyticsStartup>();
    host->step(2);
    EXPECT_TRUE(a->answered());
    EXPECT_EQ(a->app, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("UnavailableMissing"), std::string::npos);
    // The simulated status is static, so it would carry over into the next test, which expects the
    // service to be available.
    AnalyticsService::resetSimulation();
    log::setSink(nullptr);
}

TEST_F(SingletonTest, AnalyticsAvailableKeepsTheDefaultInstance) {
    auto* a = engine().createObject("A")->addComponent<AnalyticsStartup>();
    host->step(2);
    EXPECT_EQ(a->app, AnalyticsService::defaultInstance());
}

}  // namespace
