// The title scene: its art by locale position, the start button's way to the menu, the
// promotion scroll and its links.
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "frontend/MenuScript.h"
#include "frontend/TitleManagerScript.h"
#include "tests/frontend/FrontendFixture.h"

namespace quorvel::testing {
namespace {

class TitleScene : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        host->step();  // the string tables are read by the end of the first frame
        ASSERT_TRUE(Localization::instance().isInitialized());
        writeTextFile(root, "promotions.json", tenLinks());
    }
    TitleManagerScript* title() { return comp<TitleManagerScript>("TitleManager"); }
    GameObject* scroll() { return at("MainCanvas/AdScrollView"); }
};

TEST_F(TitleScene, ArtFollowsTheSelectedLocalesPosition) {
    const char* expected[] = {"ko", "en", "in", "vi", "th", "cn",
                              "tw", "ja", "en", "en", "en", "en"};
    ASSERT_EQ(Localization::instance().availableLocales().size(), std::size(expected));
    for (int i = 0; i < int(std::size(expected)); ++i) {
        Localization::instance().selectLocale(i);
        EXPECT_EQ(TitleManagerScript::titleCode(), expected[i]) << "position " << i;
    }
    // The scene shows the art of that code, and starts the title music.
    Localization::instance().selectLocale(4);
    open("TitleScene");
    SpritePtr art = comp<SpriteRenderer>("ImgTitle")->sprite;
    ASSERT_TRUE(art);
    EXPECT_EQ(art->path(), engine().resources().sprite("Title/th/T_1")->path());
    EXPECT_TRUE(has(played(), "intro"));
}

TEST_F(TitleScene, StartButtonClosesTheScreenAndTheMenuOpensUncovered) {
    open("TitleScene");
    played();
    tapOn("MainCanvas/BtnStart");
    EXPECT_TRUE(title()->isPause);
    EXPECT_TRUE(TransitionScript::Instance()->bTransition);
    EXPECT_EQ(TransitionScript::Instance()->sceneName, "MenuScene");
    EXPECT_FALSE(has(played(), "snd03"));  // the start plays no click
    ASSERT_TRUE(waitForScene("MenuScene"));
    // The menu starts under the cover, paused, and is released when the opening ends.
    MenuScript* menu = comp<MenuScript>("MenuManager");
    ASSERT_TRUE(menu);
    host->step();
    EXPECT_TRUE(menu->isPause);
    ASSERT_TRUE(host->stepUntil([&] { return !menu->isPause; }));
    EXPECT_EQ(TransitionScript::Instance()->TransitionMode, 0);
    EXPECT_TRUE(has(played(), "menu"));
}

TEST_F(TitleScene, ScrollOpensThenClosesAndHidesOnlyWhenItsCloseHasPlayed) {
    open("TitleScene");
    EXPECT_FALSE(scroll()->activeSelf());
    tapOn("MainCanvas/BtnAdScroll");
    EXPECT_TRUE(scroll()->activeSelf());
    EXPECT_EQ(scroll()->getComponent<Animator>()->getCurrentAnimatorStateInfo(0).name,
              "ScrollOpen");
    played();
    title()->OnAdScroll();  // at once, while it is still opening
    EXPECT_TRUE(has(played(), "snd03"));
    EXPECT_EQ(scroll()->getComponent<Animator>()->getCurrentAnimatorStateInfo(0).name,
              "ScrollClose");
    host->runSeconds(0.2f);
    EXPECT_TRUE(scroll()->activeSelf());
    host->runSeconds(0.2f);
    EXPECT_FALSE(scroll()->activeSelf());
    tapOn("MainCanvas/BtnAdScroll");  // and open again
    EXPECT_TRUE(scroll()->activeSelf());
}

TEST_F(TitleScene, ScrollReopenedWhileClosingStaysOpenAndStillClosesLater) {
    open("TitleScene");
    auto state = [&] {
        return scroll()->getComponent<Animator>()->getCurrentAnimatorStateInfo(0).name;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        title()->OnAdScroll();  // open
        host->runSeconds(0.5f);
        title()->OnAdScroll();  // close...
        host->runSeconds(0.1f);
        title()->OnAdScroll();  // ...and open again before the close has played out
        host->runSeconds(1);
        EXPECT_TRUE(scroll()->activeSelf());
        EXPECT_EQ(state(), "ScrollOpen");
        title()->OnAdScroll();  // a real close still hides it
        host->runSeconds(1);
        EXPECT_FALSE(scroll()->activeSelf());
    }
}

TEST_F(TitleScene, ScrollWithoutAnimatorOnlyClicks) {
    open("TitleScene");
    destroy(scroll()->getComponent<Animator>());
    host->step();
    played();
    title()->OnAdScroll();
    title()->OnAdScroll();
    EXPECT_EQ(played(), (std::vector<std::string>{"snd03", "snd03"}));
    EXPECT_FALSE(scroll()->activeSelf());
}

}  // namespace
}  // namespace quorvel::testing
