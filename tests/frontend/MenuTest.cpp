// The customer menu: the chosen stage on the buttons and the figure, the stage buttons' pop
// that confirms a choice, the start into the salon with the customer picked, and input while a
// popup is open.
#include "character/EquipVisualComponent.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Skin.h"
#include "engine/ui/Image.h"
#include "frontend/MenuButtonScript.h"
#include "frontend/MenuScript.h"
#include "hair/HairMainScript.h"
#include "hair/HairManagerScript.h"
#include "salon/MainGameScript.h"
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

TEST_F(MenuScene, ATapWhileTheSceneChangesDoesNothing) {
    struct Case {
        const char* scene;
        const char* next;
    };
    for (const Case& c : {Case{"TitleScene", "MenuScene"}, Case{"MenuScene", "MainGameScene"}}) {
        SCOPED_TRACE(c.scene);
        open(c.scene);
        ASSERT_TRUE(host->stepUntil([&] {
            auto* m = engine().findObjectOfType<BaseManagerScript>();
            return m && !m->isPause;
        }));
        tapOn("MainCanvas/BtnStart");
        host->runSeconds(0.2f);
        Animator* cover = TransitionScript::Instance()->getComponent<Animator>();
        ASSERT_TRUE(cover);
        const float closed = cover->getCurrentAnimatorStateInfo(0).normalizedTime;
        EXPECT_GT(closed, 0);
        tapOn("MainCanvas/BtnStart");  // the second tap of a double tap
        // Straight to the manager too, past its button: the cover goes on closing.
        engine().findObjectOfType<BaseManagerScript>()->runTransition(0, c.next, 0);
        host->step();
        EXPECT_GT(cover->getCurrentAnimatorStateInfo(0).normalizedTime, closed);
        EXPECT_EQ(TransitionScript::Instance()->sceneName, c.next);
        ASSERT_TRUE(waitForScene(c.next));
    }
}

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
    EXPECT_EQ(World::current()->timeScale(), 0);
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
    EXPECT_EQ(World::current()->timeScale(), 1);
}

// What the menu shows of one customer's hair, or what sits in the salon chair: per zone
// (front, middle, back) the picture's path and its colour.
struct HairLook {
    std::string sprite[3];
    Color color[3];
};
const char* const kZoneNames[] = {"front", "middle", "back"};

// The grade number at the end of a hair picture's path ("MainGame/Hair01/normal/front/4").
std::string gradeOf(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

TEST_F(MenuScene, ThePickedCustomerSitsInTheSalonWithTheHairTheMenuShowed) {
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE("stage " + std::to_string(s));
        openUncovered();
        tapOn(stage(s) + "/BG");
        host->runSeconds(0.5f);
        // The menu's figure and the button's portrait.
        HairLook figure, portrait;
        Skeleton* sk = comp<SkeletonAnimation>("Customer")->skeleton();
        for (int z = 0; z < 3; ++z) {
            SkeletonSlot* slot = sk->findSlot(std::string("hair_") + kZoneNames[z]);
            ASSERT_TRUE(slot && slot->attachment) << kZoneNames[z];
            figure.sprite[z] = slot->attachment->spritePath;
            figure.color[z] = slot->color;
            const std::string layer = stage(s) + "/Hair" +
                                      (z == 0   ? "Front"
                                       : z == 1 ? "Middle"
                                                : "Back");
            portrait.sprite[z] = spriteOf(layer);
            portrait.color[z] = comp<Image>(layer)->color;
        }
        played();
        tapOn("MainCanvas/BtnStart");
        EXPECT_TRUE(played().empty());
        EXPECT_TRUE(menu()->isPause);
        EXPECT_EQ(TransitionScript::Instance()->sceneName, "MainGameScene");
        ASSERT_TRUE(waitForScene("MainGameScene")) << engine().lastLoadError();
        ASSERT_TRUE(engine().lastLoadError().empty()) << engine().lastLoadError();

        // It starts laid out but paused under the opening cover, and plays once it has opened.
        auto* mgs = comp<MainGameScript>("MainGameManager");
        ASSERT_NE(mgs, nullptr);
        EXPECT_TRUE(mgs->isPause);
        EXPECT_TRUE(TransitionScript::Instance()->bTransition);
        EXPECT_TRUE(TransitionScript::Instance()->TransitionObject->activeSelf());
        EXPECT_EQ(mgs->gameGroup, MainGameScript::GAMEGROUP::STEP1);
        ASSERT_TRUE(host->stepUntil([&] { return !mgs->isPause; }));
        EXPECT_FALSE(TransitionScript::Instance()->bTransition);
        EXPECT_EQ(GameManager::Instance()->GameStage, s);

        // In the chair: the stage's customer, hair colour and grades, as the menu showed them.
        EXPECT_EQ(comp<SkeletonAnimation>("pela")->skeleton()->skin()->name(),
                  "character0" + std::to_string(s + 1));
        const Color first = GameManager::Instance()->firstColor.at(size_t(s));
        auto* hair = mgs->curHairObject->getComponent<HairMainScript>();
        ASSERT_NE(hair, nullptr);
        int seen = 0;
        for (const Handle<GameObject>& zoneObject : hair->HairObjects) {
            auto* zone = zoneObject->getComponent<HairManagerScript>();
            const int z = int(zone->HairKind);
            SCOPED_TRACE(kZoneNames[z]);
            GameObject* piece = &zone->getCurHairObject()->transform().getChild(0)->gameObject();
            ASSERT_TRUE(piece->activeInHierarchy());
            auto* sr = piece->getComponent<SpriteRenderer>();
            ASSERT_TRUE(sr && sr->sprite);
            EXPECT_EQ(sr->sprite->path(), figure.sprite[z]);
            EXPECT_EQ(gradeOf(portrait.sprite[z]), gradeOf(sr->sprite->path()));
            EXPECT_NE(portrait.sprite[z].find(kZoneNames[z]), std::string::npos)
                << portrait.sprite[z];
            // The same style in the portrait as in the chair.
            EXPECT_NE(portrait.sprite[z].find("/" + hair->styleName + "/"), std::string::npos)
                << portrait.sprite[z];
            for (const Color& c : {sr->color, figure.color[z], portrait.color[z]}) {
                EXPECT_FLOAT_EQ(c.r, first.r);
                EXPECT_FLOAT_EQ(c.g, first.g);
                EXPECT_FLOAT_EQ(c.b, first.b);
            }
            ++seen;
        }
        EXPECT_EQ(seen, 3);
    }
}

}  // namespace
}  // namespace quorvel::testing
