// The quit confirmation as the title and the menu open it: the back key opens it paused with
// the game time stopped, the back key or the go-back button closes it and gives input back,
// and the quit button ends the program after its click.
#include "frontend/MenuScript.h"
#include "frontend/TitleManagerScript.h"
#include "tests/frontend/FrontendFixture.h"

namespace quorvel::testing {
namespace {

struct QuitCase {
    const char* scene;
    const char* manager;
};

class QuitPopup : public FrontendTest, public ::testing::WithParamInterface<QuitCase> {
protected:
    BaseManagerScript* manager() { return comp<BaseManagerScript>(GetParam().manager); }
    GameObject* popup() { return at("MainCanvas/PopupExit"); }
    void openUncovered() {
        open(GetParam().scene);
        ASSERT_TRUE(host->stepUntil([&] { return !manager()->isPause; }));
        played();
    }
};

TEST_P(QuitPopup, BackKeyOpensPausedAndBackKeyOrGoBackCloses) {
    openUncovered();
    host->pressBack();
    host->step();
    EXPECT_TRUE(popup()->activeSelf());
    EXPECT_TRUE(manager()->isPause);
    EXPECT_EQ(World::current()->timeScale(), 0);
    EXPECT_EQ(played(), (std::vector<std::string>{"snd03"}));
    // The panel pops in real time while the game time stands still.
    Transform& panel = at("MainCanvas/PopupExit/Panel")->transform();
    EXPECT_LT(panel.localScale().x, 1);
    host->runSeconds(0.3f);
    EXPECT_EQ(panel.localScale(), (Vec3{1, 1, 1}));

    // One press closes it and does not open it again in the same frame.
    host->pressBack();
    host->step();
    host->step();
    EXPECT_FALSE(popup()->activeSelf());
    EXPECT_FALSE(manager()->isPause);
    EXPECT_EQ(World::current()->timeScale(), 1);
    EXPECT_EQ(played(), (std::vector<std::string>{"button"}));
    EXPECT_EQ(platform().quitRequests, 0);

    // The go-back button does the same; then the scene takes the back key again.
    host->pressBack();
    host->step();
    tapOn("MainCanvas/PopupExit/Panel/BtnNo");
    EXPECT_FALSE(popup()->activeSelf());
    EXPECT_FALSE(manager()->isPause);
    EXPECT_EQ(World::current()->timeScale(), 1);
    host->pressBack();
    host->step();
    EXPECT_TRUE(popup()->activeSelf());
}

TEST_P(QuitPopup, QuitButtonClicksThenEndsTheProgram) {
    openUncovered();
    host->pressBack();
    host->step();
    played();
    tapOn("MainCanvas/PopupExit/Panel/BtnOk");
    EXPECT_EQ(played(), (std::vector<std::string>{"button"}));
    EXPECT_EQ(platform().quitRequests, 1);
    EXPECT_EQ(World::current()->timeScale(), 0);  // not restored: the program ends
}

INSTANTIATE_TEST_SUITE_P(Scenes, QuitPopup,
                         ::testing::Values(QuitCase{"TitleScene", "TitleManager"},
                                           QuitCase{"MenuScene", "MenuManager"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace quorvel::testing
