// The salon controller: start-up per stage, the shake cycle, the kit groups moved by the Next
// button, the store-exit popup on the back key and the home button, the item popups and the
// washing steps' check marks.

#include "engine/scene/Transform.h"
#include "hair/HairManagerScript.h"
#include "hair/StageGrades.h"
#include "salon/KitTableScript.h"
#include "salon/ShampooPosScript.h"
#include "tests/salon/SalonFixture.h"

namespace quorvel::testing {
namespace {

using Controller = SalonTest;

// With no stage argument and no frames run by the test itself, this pins what start-up alone
// leaves behind: group STEP1, the shampoo step chosen, table 0 shown with table 1 hidden, and the
// shake cycle already running. Later tests build on this state, for instance when they switch
// table 1 on by hand.
TEST_F(Controller, StartsTheWashingGroupWithTheShampooShaking) {
    loadSalon();
    MainGameScript* m = mgs();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameGroup, GG::STEP1);
    EXPECT_EQ(m->gameState, GS::SHAMPOO);
    EXPECT_FALSE(m->isPause);
    ASSERT_NE(hair(), nullptr);
    EXPECT_EQ(hair()->parent(), find("MainObject"));
    EXPECT_NEAR(hair()->transform().position().y, 0.22f, 1e-4f);
    EXPECT_EQ(m->ShampooPos.get(), hairPart("Shampoo"));
    EXPECT_FALSE(active("Scissors"));
    EXPECT_FALSE(active("Ready"));
    EXPECT_TRUE(active("KitTable0"));
    EXPECT_FALSE(active("KitTable1"));
    EXPECT_TRUE(m->bShaking);
    EXPECT_EQ(stateOf(object("KitTable0/Shampoo")), "shake");
    EXPECT_EQ(played("ingame"), 1);
}

// Each case loads the salon afresh and reads the grades back from the hair zones. Stage 7 has no
// entry, so its 4 and 4 come from the template, and the loop over the pieces skips it through its
// `c.stage <= 4` condition.
TEST_F(Controller, StageTableSetsTheStartingGradeOfEveryZone) {
    struct Case {
        int stage, front, back;
    };
    // An unknown stage leaves the template's grades (4) alone.
    for (Case c : {Case{0, 3, 2}, Case{1, 1, 4}, Case{2, 4, 1}, Case{3, 2, 1}, Case{4, 3, 4},
                   Case{7, 4, 4}}) {
        SCOPED_TRACE(c.stage);
        loadSalon(c.stage);
        auto grade = [&](const char* zone) {
            return hairPart(zone)->getComponent<HairManagerScript>()->HairGrade;
        };
        EXPECT_EQ(grade("Front"), c.front);
        EXPECT_EQ(grade("Back"), c.back);
        // Only the piece of the chosen grade shows.
        for (int g = 0; g < 5 && c.stage <= 4; ++g)
            EXPECT_EQ(hairPart("Front/G" + std::to_string(g) + "/Piece")->activeSelf(),
                      g == c.front);
    }
    // The table is also asked directly, which covers the middle zone that the cases above leave
    // out. The order is front, middle, back, so stage 3 gives 2, 0, 1 and agrees with its case of
    // front 2 and back 1. A negative stage must return false.
    std::array<int, 3> g{};
    ASSERT_TRUE(StageGrades::of(3, g));
    EXPECT_EQ(g, (std::array<int, 3>{2, 0, 1}));
    EXPECT_FALSE(StageGrades::of(-1, g));
}

// The checks sit just either side of the changes: 1.9 s is still shaking, 2.1 s is resting, and
// 3.15 s is shaking again.
TEST_F(Controller, ShakeCycleShakesTwoSecondsRestsOneAndStopsWithTheGameTime) {
    loadSalon();
    MainGameScript* m = mgs();
    GameObject* shampoo = object("KitTable0/Shampoo");
    host->runSeconds(1.9f);
    EXPECT_EQ(stateOf(shampoo), "shake");
    host->runSeconds(0.2f);
    EXPECT_EQ(stateOf(shampoo), "init");
    EXPECT_TRUE(m->bDelay);
    host->runSeconds(1.05f);
    EXPECT_EQ(stateOf(shampoo), "shake");
    EXPECT_FALSE(m->bDelay);

    // The host goes on stepping for three seconds, a whole cycle, so an unchanged ShakeTime shows
    // that the timer follows the scaled game time and not the frames.
    engine().setTimeScale(0);
    float frozen = m->ShakeTime;
    host->runSeconds(3);
    EXPECT_FLOAT_EQ(m->ShakeTime, frozen);
    engine().setTimeScale(1);

    // The cycle is about 0.15 s into a shake here. Had it gone on, 4 s more would put it at 4.15
    // s, inside the next shake (3 to 5 s), so finding "init" proves that it really stopped.
    m->stopShake(0);
    EXPECT_FALSE(m->bShaking);
    host->runSeconds(4);
    EXPECT_EQ(stateOf(shampoo), "init");
}

TEST_F(Controller, NextButtonSlidesToStylingThenEndsAndIgnoresFurtherPresses) {
    loadSalon();
    MainGameScript* m = mgs();
    // The state is set by hand to stand for a tool at work. It has to go back to STAY below, or
    // the next press would be refused as well.
    m->mainGameState = MGS::RUNNING;
    m->OnKitNextButton();
    EXPECT_EQ(m->gameGroup, GG::STEP1) << "a tool in use holds the group";
    m->mainGameState = MGS::STAY;

    m->OnKitNextButton();
    EXPECT_EQ(m->gameGroup, GG::STEP2);
    EXPECT_FALSE(active("Chair0"));
    EXPECT_TRUE(active("Chair1"));
    EXPECT_TRUE(active("KitTable1"));
    // Both tables move at once, and the outgoing one stays active until its slide is over, which
    // is why its hiding is checked only after the wait.
    EXPECT_EQ(stateOf(object("KitTable0")), "centerleft");
    EXPECT_EQ(stateOf(object("KitTable1")), "rightcenter");
    host->runSeconds(0.8f);
    // Slid out: hidden. Slid in: the tools take the place they now rest at as home.
    EXPECT_FALSE(active("KitTable0"));
    DragDrop* scissors = dragAt("KitTable1/Scissors");
    Vec3 rest = object("KitTable1/Scissors")->transform().position();
    EXPECT_NEAR(scissors->org_pos.x, rest.x, 1e-3f);
    EXPECT_NEAR(rest.x, -4, 1e-3f);

    // A popup is left open on purpose, so that the check further down can show that moving on to
    // STEP3 closes it.
    m->kitPopupOpen(0);
    m->OnKitNextButton();
    EXPECT_EQ(m->gameGroup, GG::STEP3);
    EXPECT_FALSE(active("KitTable1"));
    EXPECT_FALSE(active("Chair1"));
    EXPECT_FALSE(active("BtnKitNext"));
    EXPECT_FALSE(active("BtnKitPrev"));
    EXPECT_TRUE(active("TouchEffect"));
    EXPECT_TRUE(active("EndingBG"));
    EXPECT_FALSE(m->isKitPopupOpen(0));
    EXPECT_EQ(played("ending"), 1);
    // Three presses have been made by now, the first of them refused, yet the count is two. The
    // press after this must not raise it either.
    EXPECT_EQ(played("snd03"), 2);

    m->OnKitNextButton();
    EXPECT_EQ(m->gameGroup, GG::STEP3);
    EXPECT_EQ(played("snd03"), 2);

    m->btnEnding();
    EXPECT_EQ(m->gameGroup, GG::STEP4);
    EXPECT_FALSE(active("TouchEffect"));
    EXPECT_TRUE(active("Result"));
    EXPECT_EQ(played("snd12"), 1);
    m->cameraButtons(false);
    EXPECT_FALSE(active("Result"));
}

// A styling tool refused before the one it waits for (its WaitsFor, whatever the tools are
// called) makes that one shake once; a tool that waits for none shakes nothing.
TEST_F(Controller, ARefusedToolShakesTheOneItWaitsFor) {
    loadSalon();
    MainGameScript* m = mgs();
    // The table and the group are set directly, which reaches the styling step without the slide.
    object("KitTable1")->setActive(true);
    m->gameGroup = GG::STEP2;
    host->step();
    struct Case {
        const char* refused;
        const char* shakes;  // nullptr: none does
    };
    // The salon is loaded once for both cases, so the tool that waits for none goes first; after
    // the Comb case the Scissors are shaking and could spoil a check that nothing shakes.
    for (const Case& c : {Case{"Plain", nullptr}, Case{"Comb", "Scissors"}}) {
        SCOPED_TRACE(c.refused);
        m->notYet(*object(std::string("KitTable1/") + c.refused)->getComponent<BaseObjectScript>());
        host->step();
        // Both sides are truth values: a tool must shake exactly when it is the expected one. The
        // null test comes first because a std::string must not be built from a null pointer.
        for (const char* other : {"Scissors", "Comb", "Idle"})
            EXPECT_EQ(stateOf(object(std::string("KitTable1/") + other)) == "shake",
                      c.shakes && std::string(c.shakes) == other)
                << other;
    }
}

TEST_F(Controller, TableMoveEndHidesOnOneRecordsHomesOnZeroAndIgnoresOthers) {
    loadSalon();
    auto* table = object("KitTable0")->getComponent<KitTableScript>();
    DragDrop* shampoo = dragAt("KitTable0/Shampoo");
    // A home far from the resting place of -4 serves as a marker: it survives the call with 2 and
    // is overwritten by the call with 0. The call with 1 comes last because it hides the table.
    shampoo->org_pos = {9, 9, 0};
    table->TableMoveEnd(2);
    EXPECT_TRUE(active("KitTable0"));
    EXPECT_FLOAT_EQ(shampoo->org_pos.x, 9);
    table->TableMoveEnd(0);
    EXPECT_TRUE(active("KitTable0"));
    EXPECT_NEAR(shampoo->org_pos.x, -4, 1e-3f);
    table->TableMoveEnd(1);
    EXPECT_FALSE(active("KitTable0"));
}

TEST_F(Controller, BackKeyInStylingPausesTheGameAndCancelResumesIt) {
    loadSalon();
    MainGameScript* m = mgs();
    m->OnKitNextButton();
    host->runSeconds(1);
    m->startShake(0);  // a running timer shows that the pause stops it
    host->step(3);
    host->pressBack();
    host->step();
    EXPECT_TRUE(active("PopupStoreExit"));
    EXPECT_TRUE(m->isPause);
    EXPECT_EQ(engine().timeScale(), 0);
    EXPECT_EQ(GameManager::Instance()->PopupKind, GameManager::POPUPSTATE::POPUPEXIT);
    float frozen = m->ShakeTime;
    host->runSeconds(1);
    EXPECT_FLOAT_EQ(m->ShakeTime, frozen);

    // The popup takes the next back key as cancel; the controller does not reopen it.
    host->pressBack();
    host->step(2);
    EXPECT_FALSE(active("PopupStoreExit"));
    EXPECT_FALSE(m->isPause);
    EXPECT_EQ(engine().timeScale(), 1);
    host->step(2);
    EXPECT_GT(m->ShakeTime, frozen);
}

// One press of the home button plays the sound twice. While the pause lasts, neither the button
// nor the back key adds to that count, and callbackPopup is what lifts the pause.
TEST_F(Controller, HomeButtonClicksTwiceAndNothingWhilePaused) {
    loadSalon();
    MainGameScript* m = mgs();
    m->OnHomeBtn();
    EXPECT_EQ(played("snd03"), 2);
    EXPECT_TRUE(m->isPause);
    m->OnHomeBtn();
    m->onBackButton();
    EXPECT_EQ(played("snd03"), 2);
    m->callbackPopup(5);
    EXPECT_FALSE(m->isPause);
}

TEST_F(Controller, KitPopupOpenKeepsExactlyOnePopupOpenWithoutReplaying) {
    loadSalon();
    MainGameScript* m = mgs();
    // Gives one digit for each popup, in index order, so "010" means that only popup 1 is open.
    auto openSet = [&] {
        std::string s;
        for (int i = 0; i < 3; ++i)
            s += m->isKitPopupOpen(i) ? '1' : '0';
        return s;
    };
    m->kitPopupOpen(0);
    EXPECT_EQ(openSet(), "100");
    m->kitPopupOpen(1);
    EXPECT_EQ(openSet(), "010");
    // Popup 0 already counts as closed while its closing clip has yet to play out; the object
    // itself is hidden later.
    EXPECT_EQ(stateOf(object("Popup0")), "close");
    host->runSeconds(0.2f);
    // The 0.2 s before this moves the opening clip off its start. No frame runs between the two
    // readings, so a difference could come only from the second call restarting the clip.
    float before =
        object("Popup1")->getComponent<Animator>()->getCurrentAnimatorStateInfo(0).normalizedTime;
    m->kitPopupOpen(1);
    float after =
        object("Popup1")->getComponent<Animator>()->getCurrentAnimatorStateInfo(0).normalizedTime;
    EXPECT_EQ(openSet(), "010");
    EXPECT_FLOAT_EQ(after, before) << "an open popup is not opened again";
    host->runSeconds(0.5f);
    EXPECT_FALSE(active("Popup0")) << "the closing clip hid it";
    m->kitPopupOpen(-1);
    EXPECT_EQ(openSet(), "000");
    EXPECT_FALSE(m->isKitPopupOpen(3));
}

// The current gameState decides which mark is set: in the SHOWER step it is index 1. Eleven calls
// of 100 are enough to finish a spot, and the mark waits until both spots are finished.
TEST_F(Controller, LastFoamSpotOfTheShowerStepMarksItDoneOnce) {
    loadSalon();
    MainGameScript* m = mgs();
    m->gameState = GS::SHOWER;
    auto* spot0 = hairPart("Shampoo/Spot0")->getComponent<ShampooPosScript>();
    auto* spot1 = hairPart("Shampoo/Spot1")->getComponent<ShampooPosScript>();
    int chimes = played("stepdone");
    for (int i = 0; i < 11; ++i)
        spot0->addHP(100);
    EXPECT_TRUE(spot0->bSuccess);
    EXPECT_FALSE(m->Kit1Success[1]) << "one spot is still dirty";
    for (int i = 0; i < 11; ++i)
        spot1->addHP(100);
    EXPECT_TRUE(m->Kit1Success[1]);
    EXPECT_FALSE(m->Kit1Success[0]);
    EXPECT_TRUE(active("Check1"));
    EXPECT_FALSE(active("Check0"));
    EXPECT_EQ(played("stepdone"), chimes + 1);

    // Out of range with every spot clean: nothing is marked and nothing sounds.
    for (int idx : {7, 3, -1}) {
        // Kit1Success has three entries, so 3 is the first index past its end. The spots must
        // still be clean here, which is why they are reset only after this loop.
        m->checkKit1success(idx);
        EXPECT_EQ(played("stepdone"), chimes + 1) << idx;
    }
    EXPECT_EQ(m->Kit1Success, (std::array<bool, 3>{false, true, false}));
    EXPECT_FALSE(active("Check0"));
    EXPECT_FALSE(active("Check2"));

    m->initShampooPos();
    EXPECT_FALSE(spot0->bSuccess);
    EXPECT_FLOAT_EQ(spot1->HP, 0);
}

// The tool index does not count the shelf: in table 0, index 0 is the Shampoo and index 1 the
// Shower, although the shelf stands before them.
TEST_F(Controller, SwitchDragDropAndNextButtonOnRequest) {
    loadSalon();
    MainGameScript* m = mgs();
    m->switchDragDrop(0, 1, true);
    EXPECT_TRUE(dragAt("KitTable0/Shower")->DragEnable);
    m->switchDragDrop(0, 0, false);
    EXPECT_FALSE(dragAt("KitTable0/Shampoo")->DragEnable);
    // Out of range changes no tool, not even the shelf in front of the tools.
    auto drags = [&] {
        std::vector<bool> out;
        for (const char* t : {"KitTable0/Shelf", "KitTable0/Shampoo", "KitTable0/Shower",
                              "KitTable0/Dryer", "KitTable1/Scissors"})
            out.push_back(dragAt(t)->DragEnable);
        return out;
    };
    // The shelf gets a DragDrop of its own, switched off, so that a call landing on it would show.
    // This must come before the first use of drags(), which reads the shelf too.
    object("KitTable0/Shelf")->addComponent<DragDrop>()->DragEnable = false;
    const std::vector<bool> before = drags();
    // Table 0 has tools 0 to 2, so 3 is just past the end, and -1 is the index that could slip
    // onto the shelf. The other pairs name tables that do not exist.
    for (auto [table, idx] : {std::pair{0, 3}, {0, 9}, {0, -1}, {5, 0}, {-1, 0}, {2, 0}}) {
        m->switchDragDrop(table, idx, true);
        EXPECT_EQ(drags(), before) << table << "/" << idx;
    }
    m->switchDragDrop(1, 0, false);
    EXPECT_FALSE(dragAt("KitTable1/Scissors")->DragEnable);
    m->showBtnNext(false);
    EXPECT_TRUE(active("BtnKitNext"));
}

}  // namespace
}  // namespace quorvel::testing
