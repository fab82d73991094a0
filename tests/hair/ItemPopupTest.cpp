// The item popups on the game's templates: dye colours onto the dye sample, headbands and
// hairpins on and off the hairstyle, the hairpin side popup, and opening and closing.

#include "engine/animation/Animator.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/GameManager.h"
#include "framework/UtilsScript.h"
#include "hair/AccHairPinScript.h"
#include "hair/AccHeadbandScript.h"
#include "tests/hair/HairFixture.h"

#include <random>

namespace quorvel::testing {
namespace {

// Runs the four item popups of the loaded salon through selectItem, playAni and their buttons,
// then reads back marks, worn objects, the dye sample and the sounds. Each test starts with
// loadSalon, because popups and scene objects are looked up from what it loads. Headbands and
// hairpins hang under one accessory object, so worn items are told apart by their marker
// component. Sounds pile up until takeSounds drains them, so a test drains them before the step it
// measures. Closings and removals finish in later frames, so the host has to run before their end
// state can be checked.
std::vector<bool> marks(BaseKitPopupScript* p, int n) {
    std::vector<bool> out;
    for (int i = 0; i < n; ++i)
        out.push_back(p->isMarked(i));
    return out;
}
// The expected counterpart of marks(): onlyMark(4, 2) is false, false, true, false, and a negative
// index gives a list without any mark.
std::vector<bool> onlyMark(int n, int i) {
    std::vector<bool> out(size_t(n), false);
    if (i >= 0) out[size_t(i)] = true;
    return out;
}

class ItemPopupTest : public HairTest {
protected:
    GameObject* accessory() { return hair()->AccessoryObject.get(); }
    // Worn accessories of one kind after pending removals: their item indices.
    template <class Marker>
    std::vector<int> worn() {
        std::vector<int> out;
        // A removed accessory can stay among the children until a later frame. Skipping pending
        // ones lets a swap be checked straight after selectItem, without a step.
        for (auto& c : accessory()->children())
            if (auto* m = c->getComponent<Marker>(); m && !c->isDestroyPending())
                out.push_back(m->idx);
        return out;
    }
    Image* dyeSample() { return child(find("MainCanvas"), "DyeSample")->getComponent<Image>(); }
    GameManager* game() { return find("GameManager")->getComponent<GameManager>(); }
    // The group the next renewal draws, without using up the draw.
    static int nextDraw() {
        // Copied by value, so the shared generator does not advance. The forecast holds only while
        // a renewal draws first from this generator and over the same range, 0 to 7.
        std::mt19937 copy = UtilsScript::rng();
        return std::uniform_int_distribution<int>(0, 7)(copy);
    }
};

TEST_F(ItemPopupTest, RenewalShowsAGroupAndNeverTheSameTwiceInARow) {
    loadSalon();
    auto* cs = popup<ColorScript>("ColorPopup");
    // Eight groups of four: group 7 ends at colour 4 * 7 + 3 = 31, so a shorter list would make
    // the lookups below run past its end.
    ASSERT_EQ(game()->colors.size(), 32u);
    takeSounds();
    // The draw repeating the last group gives the group before it, 0 wrapping to 7.
    for (int draw : {0, 5}) {
        SCOPED_TRACE(draw);
        // Tries seeds until the coming draw is the wanted one. If the generator already stands
        // there, it is not reseeded at all.
        for (unsigned seed = 1; nextDraw() != draw; ++seed)
            UtilsScript::seed(seed);
        // Setting the last group to the coming draw forces the repeat. With 5 the result must be
        // group 4, colours 16 to 19; with 0 it must be group 7, colours 28 to 31.
        cs->preColorIdx = draw;
        cs->onRenewBtn();
        const int want = draw == 0 ? 7 : draw - 1;
        EXPECT_EQ(cs->preColorIdx, want);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(cs->Items[size_t(i)]->getComponent<Image>()->color,
                      game()->colors[size_t(4 * want + i)]);
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"snd03"});
    }
    int prev = cs->preColorIdx;
    // Real draws this time. Without the rule each would repeat with a chance of 1 in 8, so forty
    // in a row would almost surely show it.
    for (int i = 0; i < 40; ++i) {
        cs->renewColor();
        EXPECT_NE(cs->preColorIdx, prev);
        EXPECT_GE(cs->preColorIdx, 0);
        EXPECT_LE(cs->preColorIdx, 7);
        prev = cs->preColorIdx;
    }
    EXPECT_TRUE(takeSounds().empty());  // Init and renewColor are silent
}

TEST_F(ItemPopupTest, PickPutsTheColourOnTheSampleAndRenewalKeepsItsMark) {
    loadSalon();
    auto* cs = popup<ColorScript>("ColorPopup");
    // Group 3 repeats the third colour of group 1 in its first place.
    game()->colors[12] = game()->colors[6];
    // Group g holds colours 4g to 4g + 3: colour 6 is place 2 of group 1, and its copy at 12 is
    // place 0 of group 3.
    cs->showGroup(1);
    EXPECT_EQ(marks(cs, 4), onlyMark(4, -1));  // nothing picked yet
    takeSounds();

    cs->selectItem(2);
    EXPECT_TRUE(dyeSample()->gameObject().activeSelf());
    EXPECT_EQ(dyeSample()->color, game()->colors[6]);
    EXPECT_EQ(marks(cs, 4), onlyMark(4, 2));
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"snd03"});

    struct Case {
        int group;
        int marked;
    };
    // The mark follows the colour and not the place: picked in place 2, it shows in place 0 of
    // group 3, nowhere in group 5, and in place 2 again back in group 1.
    for (Case c : {Case{3, 0}, Case{5, -1}, Case{1, 2}}) {
        SCOPED_TRACE(c.group);
        cs->showGroup(c.group);
        EXPECT_EQ(marks(cs, 4), onlyMark(4, c.marked));
        EXPECT_EQ(dyeSample()->color, game()->colors[6]);  // the sample keeps the pick
    }

    // No picture to pick: the marks clear, the sample stays.
    cs->selectItem(9);
    EXPECT_EQ(marks(cs, 4), onlyMark(4, -1));
    EXPECT_EQ(dyeSample()->color, game()->colors[6]);
    // The one sound is from the pick without a picture; the three showGroup calls before it added
    // none.
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"snd03"});
}

TEST_F(ItemPopupTest, HeadbandOnSwapAndOffWhenChosenAgain) {
    loadSalon();
    auto* hb = popup<HeadbandScript>("HeadbandPopup");
    takeSounds();

    hb->selectItem(2);
    ASSERT_TRUE(hb->curHeadbandObject);
    EXPECT_EQ(worn<AccHeadbandScript>(), std::vector<int>{2});
    EXPECT_EQ(marks(hb, 6), onlyMark(6, 2));
    // Worn on the head: the template's origin on the head centre, the band above it.
    Vec3 at = hb->curHeadbandObject->transform().position();
    EXPECT_NEAR(at.x, 0, 1e-4);
    EXPECT_NEAR(at.y, 0.22f, 1e-4);

    // This raw pointer may be read after the swap only because the removal is still pending then;
    // a step before the check would leave it dangling.
    GameObject* first = hb->curHeadbandObject.get();
    hb->selectItem(5);
    EXPECT_TRUE(first->isDestroyPending());  // gone before the new one came
    EXPECT_EQ(worn<AccHeadbandScript>(), std::vector<int>{5});
    EXPECT_EQ(marks(hb, 6), onlyMark(6, 5));
    EXPECT_EQ(hb->preSelectIdx, 5);

    hb->selectItem(5);
    // children() also counts objects waiting for removal, unlike worn(), so the frame has to pass
    // before the list can be empty.
    host->step();
    EXPECT_FALSE(hb->curHeadbandObject);
    EXPECT_TRUE(accessory()->children().empty());
    EXPECT_EQ(marks(hb, 6), onlyMark(6, -1));
    // The last index outlives the headband, so it cannot tell whether one is worn;
    // curHeadbandObject does that.
    EXPECT_EQ(hb->preSelectIdx, 5);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"snd01", "snd01", "snd01"}));
}

TEST_F(ItemPopupTest, HairpinOpensTheSidePopupAndChosenAgainClosesItAndComesOff) {
    loadSalon();
    auto* hp = popup<HairPinScript>("HairPinPopup");
    auto* side = popup<SelHairPinScript>("SelHairPinPopup");
    takeSounds();

    hp->selectItem(1);
    EXPECT_EQ(worn<AccHairPinScript>(), std::vector<int>{1});
    EXPECT_TRUE(side->gameObject().activeSelf());
    EXPECT_TRUE(side->bOpen);
    host->runSeconds(0.5f);
    EXPECT_TRUE(side->gameObject().activeSelf());  // opening does not end in AniEnd

    hp->selectItem(3);  // a swap keeps the side popup open
    EXPECT_EQ(worn<AccHairPinScript>(), std::vector<int>{3});
    EXPECT_TRUE(side->bOpen);

    // Choosing the worn pin again clears bOpen and the current pin at once, but the side popup
    // stays active until its closing has run, hence the half second before activeSelf is checked.
    hp->selectItem(3);
    EXPECT_FALSE(side->bOpen);
    EXPECT_EQ(hp->getCurHairpin(), nullptr);
    host->runSeconds(0.5f);
    EXPECT_FALSE(side->gameObject().activeSelf());
    EXPECT_TRUE(worn<AccHairPinScript>().empty());
    EXPECT_EQ(marks(hp, 6), onlyMark(6, -1));
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"snd01", "snd01", "snd01"}));
}

TEST_F(ItemPopupTest, ClosingTheHairpinPopupTakesTheSidePopupAlong) {
    loadSalon();
    auto* hp = popup<HairPinScript>("HairPinPopup");
    auto* side = popup<SelHairPinScript>("SelHairPinPopup");
    hp->playAni("open");
    hp->selectItem(2);
    ASSERT_TRUE(side->bOpen);

    // One call on the hairpin popup must close both: bOpen of the side popup drops at once, and
    // both objects go inactive when their closings end.
    hp->playAni("close");  // another kit opened, a tool dragged, or the ending began
    EXPECT_FALSE(side->bOpen);
    host->runSeconds(0.5f);
    EXPECT_FALSE(side->gameObject().activeSelf());
    EXPECT_FALSE(hp->gameObject().activeSelf());
    EXPECT_EQ(worn<AccHairPinScript>(), std::vector<int>{2});  // the hairpin stays on
}

TEST_F(ItemPopupTest, APinPutOnWhileThePopupClosesLeavesNoSidePopupBehind) {
    loadSalon();
    auto* hp = popup<HairPinScript>("HairPinPopup");
    auto* side = popup<SelHairPinScript>("SelHairPinPopup");
    hp->playAni("open");
    host->runSeconds(0.5f);
    hp->playAni("close");
    hp->selectItem(2);  // its items are still on screen while it closes
    // No other close call follows that could take the side popup along, so it has to be shut by
    // now. Only the end state matters, not whether it showed in between.
    host->runSeconds(0.5f);
    EXPECT_FALSE(hp->gameObject().activeSelf());
    EXPECT_FALSE(side->bOpen);
    EXPECT_FALSE(side->gameObject().activeSelf());
}

TEST_F(ItemPopupTest, SideChoicesShowTheChosenParts) {
    loadSalon();
    auto* hp = popup<HairPinScript>("HairPinPopup");
    auto* side = popup<SelHairPinScript>("SelHairPinPopup");

    side->selectItem(1);  // nothing worn: only the sound
    // Only the last sound is compared, as nothing has drained the list since the salon was loaded.
    EXPECT_EQ(takeSounds().back(), "snd01");

    hp->selectItem(4);
    GameObject* pin = hp->getCurHairpin();
    ASSERT_NE(pin, nullptr);
    // The parts are found by position from here on: child 0 is the left one, child 1 the right
    // one.
    ASSERT_EQ(pin->children().size(), 2u);
    // Left part on the viewer's left, right part on the right, beside the head.
    EXPECT_LT(pin->children()[0]->transform().position().x, -1.0f);
    EXPECT_GT(pin->children()[1]->transform().position().x, 1.0f);
    takeSounds();
    struct Case {
        int choice;
        bool left, right;
    };
    // Choice 0 shows the left part, 1 the right and 2 both. The unknown choices 7 and -1 come
    // after 0 and must still end with the left part alone.
    const Case cases[] = {
        {1, false, true}, {2, true, true}, {0, true, false}, {7, true, false}, {-1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        side->selectItem(c.choice);
        EXPECT_EQ(pin->children()[0]->activeSelf(), c.left);
        EXPECT_EQ(pin->children()[1]->activeSelf(), c.right);
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"snd01"});
    }
    // Choice 3 closes the side popup instead of choosing a part, so the left part from the last
    // case stays visible.
    side->selectItem(3);
    EXPECT_FALSE(side->bOpen);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"snd01"});
    EXPECT_TRUE(pin->children()[0]->activeSelf());
}

TEST_F(ItemPopupTest, ReopeningMarksTheWornItemOnly) {
    loadSalon();
    auto* hp = popup<HairPinScript>("HairPinPopup");
    auto* hb = popup<HeadbandScript>("HeadbandPopup");
    hp->playAni("open");
    host->step();
    hp->selectItem(4);
    hb->selectItem(0);
    for (int i : {0, 2})
        hp->setMark(i, true);  // stale marks
    // The marks are set anew by the next opening, so the popup is closed completely first.
    hp->playAni("close");
    host->runSeconds(0.5f);
    ASSERT_FALSE(hp->gameObject().activeSelf());
    hp->playAni("open");
    EXPECT_EQ(marks(hp, 6), onlyMark(6, 4));

    // Nothing worn: the marks are left as they are.
    hb->selectItem(0);
    // The second choice of item 0 took the headband off; this frame lets its removal finish before
    // the popup is opened again.
    host->step();
    hb->setMark(3, true);
    hb->playAni("open");
    EXPECT_EQ(marks(hb, 6), onlyMark(6, 3));
}

TEST_F(ItemPopupTest, OpenAndCloseThroughTheAnimator) {
    loadSalon();
    for (const char* name : {"ColorPopup", "HeadbandPopup", "HairPinPopup", "SelHairPinPopup"}) {
        SCOPED_TRACE(name);
        // Handled through the base class, since all four popups must open and close by the same
        // rules.
        auto* p = popup<BaseKitPopupScript>(name);
        EXPECT_FALSE(p->gameObject().activeSelf());
        p->playAni("open");
        EXPECT_TRUE(p->bOpen);
        host->runSeconds(1.0f);
        EXPECT_TRUE(p->gameObject().activeSelf());
        EXPECT_TRUE(p->bOpen);
        EXPECT_NEAR(p->transform().localScale().x, 1, 1e-4);

        p->playAni("close");
        EXPECT_FALSE(p->bOpen);  // at once, for the whole closing
        // Three frames are well inside the closing: bOpen is already false while the object is
        // still visible.
        host->step(3);
        EXPECT_TRUE(p->gameObject().activeSelf());
        // Reopened while closing: the closing never finishes.
        p->playAni("open");
        // Half a second is enough for a closing further down, so one still running here would have
        // hidden the popup within this second.
        host->runSeconds(1.0f);
        EXPECT_TRUE(p->gameObject().activeSelf());
        EXPECT_TRUE(p->bOpen);

        p->playAni("close");
        host->runSeconds(0.5f);
        EXPECT_FALSE(p->gameObject().activeSelf());
        EXPECT_FALSE(p->bOpen);
    }
}

TEST_F(ItemPopupTest, PopupWithoutAnAnimatorOnlyShows) {
    loadSalon();
    GameObject* go = engine().createObject("Bare", true);
    // Hidden first, so that the opening has a visible effect to check.
    go->setActive(false);
    auto* p = go->addComponent<HeadbandScript>();
    p->playAni("open");
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FALSE(p->bOpen);
    // Set by hand because opening without an animator leaves it false; a closing that touched it
    // would now show.
    p->bOpen = true;
    p->playAni("close");
    EXPECT_TRUE(p->bOpen);
    // AniEnd hides the object and clears bOpen, which no closing animation can trigger here, so
    // the test calls it directly.
    p->AniEnd();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(p->bOpen);
}

TEST_F(ItemPopupTest, ButtonsOfTheTemplatesCallTheirItems) {
    loadSalon();
    auto* hb = popup<HeadbandScript>("HeadbandPopup");
    auto* side = popup<SelHairPinScript>("SelHairPinPopup");
    hb->playAni("open");
    host->runSeconds(0.5f);
    // Clicking instead of calling selectItem also proves that the template connects each button to
    // its own index.
    hb->Items[3]->getComponent<Button>()->click();
    EXPECT_EQ(worn<AccHeadbandScript>(), std::vector<int>{3});

    // Wearing a pin opens the side popup, whose buttons are clicked next.
    popup<HairPinScript>("HairPinPopup")->selectItem(0);
    host->runSeconds(0.5f);
    side->Items[1]->getComponent<Button>()->click();
    GameObject* pin = popup<HairPinScript>("HairPinPopup")->getCurHairpin();
    EXPECT_FALSE(pin->children()[0]->activeSelf());
    side->Items[3]->getComponent<Button>()->click();
    EXPECT_FALSE(side->bOpen);

    auto* cs = popup<ColorScript>("ColorPopup");
    cs->playAni("open");
    // Gives the popup a drawn group, so the test compares with the picture's own colour and not
    // with a fixed one.
    cs->Init();
    host->runSeconds(0.5f);
    cs->Items[1]->getComponent<Button>()->click();
    EXPECT_EQ(dyeSample()->color, cs->Items[1]->getComponent<Image>()->color);
    const int before = cs->preColorIdx;
    // Comparing with the old group needs no fixed seed, as a renewal never shows the same group
    // twice in a row.
    cs->Items[4]->getComponent<Button>()->click();  // renew
    EXPECT_NE(cs->preColorIdx, before);
}

}  // namespace
}  // namespace quorvel::testing
