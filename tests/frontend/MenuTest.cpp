// The customer menu: the chosen stage on the buttons and the figure, the stage buttons' pop
// that confirms a choice, the start towards the salon, and input while a popup is open.
#include "character/EquipVisualComponent.h"
#include "engine/skeleton/Skin.h"
#include "frontend/MenuButtonScript.h"
#include "frontend/MenuScript.h"
#include "tests/frontend/FrontendFixture.h"

namespace quorvel::testing {
namespace {

class MenuScene : public FrontendTest {
protected:
    MenuScript* menu() { return comp<MenuScript>("MenuManager"); }
    static std::string stage(int i) { return "MainCanvas/Stages/Stage" + std::to_string(i); }
    MenuButtonScript* button(int i) { return comp<MenuButtonScript>(stage(i)); }
    std::string skin() { return comp<SkeletonAnimation>("Customer")->skeleton()->skin()->name(); }
    // Which button shows the selected frame, and that the other four show the open one.
    int lockedButton() {
        int locked = -1;
        for (int i = 0; i < 5; ++i) {
            std::string art = spriteOf(stage(i) + "/BG");
            if (art == engine().resources().sprite("Menu/thema_lock")->path()) {
                EXPECT_EQ(locked, -1) << "two selected buttons";
                locked = i;
            } else {
                EXPECT_EQ(art, engine().resources().sprite("Menu/thema_open")->path()) << i;
            }
        }
        return locked;
    }
    void openUncovered() {
        open("MenuScene");
        ASSERT_TRUE(host->stepUntil([&] { return !menu()->isPause; }));
    }
};

TEST_F(MenuScene, OpensOnTheStageChosenLast) {
    for (int last : {0, 3, 4}) {
        if (GameManager::HasInstance()) GameManager::Instance()->GameStage = last;
        open("MenuScene");
        EXPECT_EQ(lockedButton(), last);
        EXPECT_EQ(skin(), "character0" + std::to_string(last + 1));
        EXPECT_EQ(menu()->preGameStage, last);
        EXPECT_TRUE(has(played(), "menu"));
    }
}

TEST_F(MenuScene, TappingAStageClicksPopsAndDressesTheFigure) {
    openUncovered();
    played();
    tapOn(stage(2) + "/BG");
    EXPECT_EQ(played(), (std::vector<std::string>{"snd03"}));
    EXPECT_EQ(lockedButton(), 2);
    EXPECT_EQ(skin(), "character03");
    EXPECT_EQ(button(2)->pendingKind(), 1);
    // The pop ends with the choice confirmed; only the popped button's is settled.
    host->runSeconds(0.5f);
    EXPECT_EQ(GameManager::Instance()->GameStage, 2);
    EXPECT_EQ(lockedButton(), 2);
    EXPECT_EQ(skin(), "character03");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(button(i)->pendingKind(), i == 2 ? 0 : 2) << i;
}

TEST_F(MenuScene, AniEndOnlyConfirmsTheButtonLastOpened) {
    openUncovered();
    menu()->selectStage(1);
    ASSERT_EQ(button(3)->pendingKind(), 2);
    GameManager::Instance()->GameStage = 4;  // changed behind the menu's back
    button(3)->aniEnd();                     // closed: only clears
    EXPECT_EQ(button(3)->pendingKind(), 0);
    EXPECT_EQ(GameManager::Instance()->GameStage, 4);
    EXPECT_EQ(lockedButton(), 1);
    button(1)->aniEnd();  // opened: its stage again, shown again
    EXPECT_EQ(GameManager::Instance()->GameStage, 1);
    EXPECT_EQ(skin(), "character02");
}

TEST_F(MenuScene, NothingAnswersWhileTheSettingsPopupIsOpen) {
    openUncovered();
    tapOn("MainCanvas/BtnSettings");
    EXPECT_TRUE(at("MainCanvas/PopupSet")->activeSelf());
    EXPECT_EQ(GameManager::Instance()->PopupKind, GameManager::POPUPSTATE::POPUPSETTING);
    EXPECT_EQ(Time::timeScale(), 0);
    played();
    menu()->selectStage(2);
    menu()->OnBtnExit();
    menu()->onBtnSet();
    host->pressBack();  // closes the settings only
    host->step();
    EXPECT_EQ(played(), (std::vector<std::string>{"button"}));
    EXPECT_EQ(GameManager::Instance()->GameStage, 0);
    EXPECT_FALSE(at("MainCanvas/PopupExit")->activeSelf());
    EXPECT_FALSE(at("MainCanvas/PopupSet")->activeSelf());
    EXPECT_FALSE(menu()->isPause);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(MenuScene, StartAsksForTheSalonThroughTheClosingTransition) {
    openUncovered();
    menu()->selectStage(3);
    played();
    tapOn("MainCanvas/BtnStart");
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(menu()->isPause);
    EXPECT_TRUE(TransitionScript::Instance()->bTransition);
    EXPECT_EQ(TransitionScript::Instance()->sceneName, "MainGameScene");
    // The salon may fail to load while it is being built; either way it is the one asked for.
    ASSERT_TRUE(host->stepUntil(
        [&] { return sceneName() == "MainGameScene" || !engine().lastLoadError().empty(); }));
    if (sceneName() != "MainGameScene") {
        EXPECT_NE(engine().lastLoadError().find("MainGameScene"), std::string::npos)
            << engine().lastLoadError();
    }
    EXPECT_EQ(GameManager::Instance()->GameStage, 3);
}

}  // namespace
}  // namespace quorvel::testing
