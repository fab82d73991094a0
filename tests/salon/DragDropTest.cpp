// Dragging kit tools: taps, the lock while a tool is in use, the flight home, the contact-point
// marker, the sensors (front-most hair piece, foam points) and the washing tool's shake rule.

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "hair/HairManagerScript.h"
#include "hair/HairScript.h"
#include "salon/KitScript.h"
#include "salon/KitTableScript.h"
#include "salon/ShampooPosScript.h"
#include "tests/salon/SalonFixture.h"

#include <functional>

namespace quorvel::testing {
namespace {

// Drives kit tools in a loaded salon with a simulated pointer and checks what the tools, their
// sensors and the hair do in answer. Most cases load the salon, go on to the styling table if they
// need it, grab a tool, release it and step until mainGameState is STAY again, which tells that
// the tool is home. That state is shared through MainGameScript, and other tools ignore the finger
// until it returns. Recording tools log the callbacks they get. Some cases call the sensor or a
// foam spot directly, to set the order of the contacts themselves.
class DragDropTest : public SalonTest {
protected:
    // Presses on a tool and drags it to a world point, keeping the finger down.
    void grab(const std::string& toolPath, Vec3 to, int hold = 0) {
        // The press lands where the tool is on screen at this moment, so a moved tool is still
        // hit. It gets a step of its own before the first move, and each point of the path gets
        // one too, so the drag is spread over frames.
        Vec2 from = screenOf(object(toolPath));
        host->pointerDown(from);
        host->step();
        for (Vec2 p : path(from, screenOf(to), 8, hold)) {
            host->pointerMove(p);
            host->step();
        }
    }
    // Lifts the finger where the pointer already is, so the release adds no movement. The one step
    // lets the tool react; the flight home is still under way afterwards, and callers wait for
    // STAY themselves.
    void release() {
        host->pointerUp(host->engine().input().pointerPosition());
        host->step();
    }
    // The second of running time lets the table slide in. A grab made sooner would meet the table
    // on its way, which is what the mid-slide case does on purpose.
    void toStyling() {
        mgs()->OnKitNextButton();
        host->runSeconds(1);
    }
    BoxCollider2D* sensorBox(const std::string& toolPath) {
        return object(toolPath + "/Sensor")->getComponent<BoxCollider2D>();
    }
    // Looks up the piece of the zone's current HairGrade at each call. Pieces of other grades are
    // hidden and must not be taken as targets.
    GameObject* piece(const std::string& zone) {
        auto* hm = hairPart(zone)->getComponent<HairManagerScript>();
        return hm->pieceAt(hm->HairGrade);
    }
    // A world point where the front and back pieces overlap, so a tool held here also tests the
    // choice between them.
    static constexpr Vec3 kHairPoint{0, 2.02f, 0};
};

TEST_F(DragDropTest, TapFiresOnReleaseForDraggableToolsAndOnPressForTapOnlyOnes) {
    loadSalon();
    RecordingTool* shampoo = toolAt("KitTable0/Shampoo");
    RecordingTool* shower = toolAt("KitTable0/Shower");
    host->pointerDown(screenOf(object("KitTable0/Shampoo")));
    host->step();
    // The press may still become a drag, so a draggable tool reports its touch only when the
    // finger lifts.
    EXPECT_EQ(shampoo->count("touch"), 0);
    host->pointerUp(screenOf(object("KitTable0/Shampoo")));
    host->step();
    EXPECT_EQ(shampoo->count("touch"), 1);

    host->pointerDown(screenOf(object("KitTable0/Shower")));
    host->step();
    // This tool cannot be dragged, so there is nothing to wait for: the touch counts on the press,
    // and the release below must not add a second one.
    EXPECT_EQ(shower->count("touch"), 1);
    host->pointerUp(screenOf(object("KitTable0/Shower")));
    host->step();
    EXPECT_EQ(shower->count("touch"), 1);
    EXPECT_EQ(shower->count("startParticle"), 0) << "a tap-only tool never drags";

    // A press alone leaves an open accessory popup open (only a drag closes it).
    mgs()->kitPopupOpen(2);
    host->pointerDown(screenOf(object("KitTable0/Shampoo")));
    host->step();
    EXPECT_TRUE(mgs()->isKitPopupOpen(2));
    host->pointerUp(screenOf(object("KitTable0/Shampoo")));
    host->step();
    EXPECT_EQ(shampoo->count("touch"), 2);
    mgs()->kitPopupOpen(-1);

    // Tools that do not take touches now take neither a press nor a tap.
    for (const char* tool : {"KitTable0/Shampoo", "KitTable0/Shower"}) {
        // Cleared for this one tap and set again at once, so that the isPopup check further down
        // depends on that flag alone.
        dragAt(tool)->TouchEnable = false;
        host->tap(screenOf(object(tool)));
        dragAt(tool)->TouchEnable = true;
    }
    EXPECT_EQ(shower->count("touch"), 1);
    EXPECT_EQ(shampoo->count("touch"), 2);

    // Both tools take touches again here, so it is the popup flag that keeps the counts at 1 and
    // 2.
    mgs()->isPopup = true;
    host->tap(screenOf(object("KitTable0/Shower")));
    host->tap(screenOf(object("KitTable0/Shampoo")));
    EXPECT_EQ(shower->count("touch"), 1);
    EXPECT_EQ(shampoo->count("touch"), 2);
}

// Follows one whole turn: the drag takes the lock (RUNNING), the release starts the flight, and
// the lock opens (STAY) only on landing. What the drag changes on the tool, its sensor and the
// sibling order is checked in hand and again at home.
TEST_F(DragDropTest, DragHoldsTheLockUntilTheToolIsHomeAndBackInItsPlace) {
    loadSalon();
    MainGameScript* m = mgs();
    GameObject* tool = object("KitTable0/Shampoo");
    GameObject* table = object("KitTable0");
    RecordingTool* rec = toolAt("KitTable0/Shampoo");
    DragDrop* dd = dragAt("KitTable0/Shampoo");
    Vec3 home = tool->transform().position();
    EXPECT_FALSE(sensorBox("KitTable0/Shampoo")->enabled());

    // Opened beforehand so that the drag has a popup to close.
    m->kitPopupOpen(2);
    grab("KitTable0/Shampoo", {2, -5, 0});
    EXPECT_EQ(m->mainGameState, MGS::RUNNING);
    EXPECT_TRUE(dd->bDragIng);
    EXPECT_FALSE(m->bShaking);
    EXPECT_FALSE(m->isKitPopupOpen(2));
    // In hand the tool is the last child of its table and the table has moved from index 0 to 1.
    // After landing they must be back at 1 and 0, or the order would change with each use.
    EXPECT_EQ(tool->siblingIndex(), table->transform().childCount() - 1);
    EXPECT_EQ(table->siblingIndex(), 1);
    EXPECT_FALSE(tool->getComponent<CanvasGroup>()->blocksRaycasts);
    // The sensor is on only while the tool is in hand: off before the grab, on here and off again
    // right after the release, so it touches no hair during the flight.
    EXPECT_TRUE(sensorBox("KitTable0/Shampoo")->enabled());
    EXPECT_EQ(stateOf(tool), "run");
    EXPECT_NEAR(tool->transform().position().x, 2, 0.05f);
    EXPECT_NEAR(tool->transform().position().y, -5, 0.05f);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"startParticle"}));

    m->OnKitNextButton();
    EXPECT_EQ(m->gameGroup, GG::STEP1) << "Next waits while a tool is dragged";

    release();
    EXPECT_EQ(rec->count("stopParticle"), 1);
    EXPECT_EQ(m->mainGameState, MGS::RUNNING) << "still flying home";
    EXPECT_FALSE(sensorBox("KitTable0/Shampoo")->enabled());
    // Another tool ignores the finger meanwhile, and no tap follows on release.
    host->tap(screenOf(object("KitTable0/Shower")));
    EXPECT_EQ(toolAt("KitTable0/Shower")->count("touch"), 0);

    // 300 steps are five seconds at 60 steps a second. The landing calls nextStep once, and
    // runAction stays at 0 because the drop was over no hair.
    ASSERT_TRUE(host->stepUntil([&] { return m->mainGameState == MGS::STAY; }, 300));
    EXPECT_EQ(rec->count("nextStep"), 1);
    EXPECT_EQ(rec->count("runAction"), 0);
    EXPECT_FLOAT_EQ(tool->transform().position().x, home.x);
    EXPECT_FLOAT_EQ(tool->transform().position().y, home.y);
    EXPECT_EQ(tool->siblingIndex(), 1);
    EXPECT_EQ(table->siblingIndex(), 0);
    EXPECT_TRUE(tool->getComponent<CanvasGroup>()->blocksRaycasts);
    EXPECT_EQ(stateOf(tool), "init");

    // Unfinished shampoo asks again a second after landing.
    host->runSeconds(0.9f);
    EXPECT_FALSE(m->bShaking);
    host->runSeconds(0.2f);
    EXPECT_TRUE(m->bShaking);
    EXPECT_EQ(stateOf(tool), "shake");

    // Picked up again within the second after landing: no shake while in hand.
    grab("KitTable0/Shampoo", {2, -5, 0});
    release();
    ASSERT_TRUE(host->stepUntil([&] { return m->mainGameState == MGS::STAY; }, 300));
    // Half a second after landing plus 0.8 in hand goes past the one-second mark, so a shake left
    // pending from the landing would show here.
    host->runSeconds(0.5f);
    grab("KitTable0/Shampoo", {2, -5, 0});
    host->runSeconds(0.8f);
    EXPECT_FALSE(m->bShaking);
    EXPECT_EQ(stateOf(tool), "run");
    release();
}

TEST_F(DragDropTest, FlightHomeSlowsDownAsItNears) {
    loadSalon();
    GameObject* tool = object("KitTable0/Shampoo");
    Vec3 home = tool->transform().position();
    // Moved straight up by 6 units, so the height above home is the whole distance left to fly.
    grab("KitTable0/Shampoo", {home.x, home.y + 6, 0});
    release();
    std::vector<float> gaps;
    for (int i = 0; i < 30; ++i) {
        gaps.push_back(tool->transform().position().y - home.y);
        host->step();
    }
    // Each frame covers 5 x 1/60 of the remaining way.
    EXPECT_NEAR(gaps[5] / gaps[4], 1 - 5.0f / 60, 0.01f);
    // Sixteen frames later a step is only about a quarter as long, since 0.917 to the 16th power
    // is near 0.25.
    EXPECT_LT(gaps[20] - gaps[21], gaps[4] - gaps[5]);
}

// The same drag is done with a washing tool and a styling tool. The salon is loaded anew in each
// round, so no marker or stage carries over.
TEST_F(DragDropTest, MarkerFollowsTheContactPointOfStylingToolsOnly) {
    for (bool styling : {false, true}) {
        SCOPED_TRACE(styling);
        loadSalon();
        if (styling) toStyling();
        std::string toolPath = styling ? "KitTable1/Scissors" : "KitTable0/Shampoo";
        DragDrop* dd = dragAt(toolPath);
        grab(toolPath, {3, -4, 0});
        EXPECT_EQ(bool(dd->crashEffectObject), styling);
        if (styling) {
            Vec3 marker = dd->crashEffectObject->transform().position();
            Vec3 crash = object(toolPath + "/Crash")->transform().position();
            EXPECT_NEAR(marker.x, crash.x, 1e-3f);
            EXPECT_NEAR(marker.y, crash.y, 1e-3f);
            // The marker has no parent, so it does not move along with the tool by itself and has
            // to be placed on the Crash point as the tool moves.
            EXPECT_EQ(dd->crashEffectObject->parent(), nullptr);
        }
        // A separate handle, so that the last check sees whether the marker object itself is gone
        // and not just whether the tool emptied its field. In the washing round it is empty from
        // the start.
        Handle<GameObject> marker = dd->crashEffectObject;
        release();
        host->step();
        EXPECT_FALSE(marker);
    }
}

TEST_F(DragDropTest, DropActsOnTheFrontPieceWhereZonesOverlapAndGoesHomeOnEmptySpace) {
    loadSalon();
    toStyling();
    MainGameScript* m = mgs();
    RecordingTool* scissors = toolAt("KitTable1/Scissors");
    // The hold keeps the tool over the hair for some frames, so the sensor has its target before
    // the drop.
    grab("KitTable1/Scissors", kHairPoint, 3);
    EXPECT_TRUE(piece("Front")->getComponent<HairScript>()->bSelect);
    EXPECT_FALSE(piece("Back")->getComponent<HairScript>()->bSelect);
    release();
    ASSERT_EQ(scissors->acted.size(), 1u);
    EXPECT_EQ(scissors->acted[0].get(), piece("Front"));
    ASSERT_TRUE(host->stepUntil([&] { return m->mainGameState == MGS::STAY; }, 300));
    EXPECT_FALSE(piece("Front")->getComponent<HairScript>()->bSelect)
        << "the sensor switched off and let the piece go";

    grab("KitTable1/Scissors", {4, -3, 0}, 3);
    release();
    ASSERT_TRUE(host->stepUntil([&] { return m->mainGameState == MGS::STAY; }, 300));
    EXPECT_EQ(scissors->acted.size(), 1u);
    // nextStep counts the trips home, with or without a cut: two by now, while acted still has the
    // one entry from the first drop.
    EXPECT_EQ(scissors->count("nextStep"), 2);

    // Something under the sensor that is no hair piece (a foam spot) is no target either.
    grab("KitTable1/Scissors", {4, -3, 0}, 3);
    GameObject* spot = m->ShampooPos->children()[0].get();
    // Put in by hand just before the release, so that the drop's own check of its target is tested
    // and not the sensor's choice.
    object("KitTable1/Scissors/Sensor")->getComponent<KitScript>()->curTriggerObject =
        Handle<GameObject>(spot);
    release();
    ASSERT_TRUE(host->stepUntil([&] { return m->mainGameState == MGS::STAY; }, 300));
    EXPECT_EQ(scissors->acted.size(), 1u);
    EXPECT_EQ(scissors->count("nextStep"), 3);
    EXPECT_FALSE(m->bShaking) << "styling tools do not restart the washing shake";
}

// Minimising the window (or losing its focus) mid-drag lets the tool go: it flies home without
// acting on the hair under it, taps nothing, and the pointer no longer drags it after restore.
TEST_F(DragDropTest, ADragEndsWhenTheWindowLosesThePointer) {
    loadSalon();
    toStyling();
    MainGameScript* m = mgs();
    RecordingTool* scissors = toolAt("KitTable1/Scissors");
    grab("KitTable1/Scissors", kHairPoint, 3);
    ASSERT_TRUE(piece("Front")->getComponent<HairScript>()->bSelect);
    // The front piece is selected at this point, so an ordinary release would act on it, as the
    // last drag of this case does.
    host->pointerCancel();
    host->step();
    EXPECT_FALSE(host->engine().input().pointerHeld());
    ASSERT_TRUE(host->stepUntil([&] { return m->mainGameState == MGS::STAY; }, 300));
    EXPECT_TRUE(scissors->acted.empty()) << "a drag the window took away cuts nothing";
    EXPECT_EQ(scissors->count("touchEvent"), 0);
    // Read after the return to STAY, when the tool is at rest, so any later movement shows as a
    // difference.
    Vec3 home = object("KitTable1/Scissors")->transform().position();
    // After the restore the pointer moves about with no button down: the tool stays put.
    for (Vec2 p : path(screenOf(home), screenOf(kHairPoint), 6, 0)) {
        host->pointerMove(p);
        host->step();
    }
    EXPECT_NEAR(object("KitTable1/Scissors")->transform().position().x, home.x, 1e-4f);
    EXPECT_EQ(m->mainGameState, MGS::STAY);
    // A press before any drag is let go too, without the tap its release would make.
    host->pointerDown(screenOf(home));
    host->step();
    host->pointerCancel();
    host->step();
    EXPECT_EQ(scissors->count("touchEvent"), 0);
    // And the next real drag works as ever.
    grab("KitTable1/Scissors", kHairPoint, 3);
    release();
    EXPECT_EQ(scissors->acted.size(), 1u);
}

TEST_F(DragDropTest, NoToolLeavesTheSalonRunningAfterADropOnTheHair) {
    // One way for a turn to leave its usual course after a drop on the hair. meanwhile may be null
    // and is tested before the call; deactivate is handled separately, after the release.
    struct Case {
        const char* tool;
        const char* what;
        std::function<void(DragDrop&)> meanwhile;  // while the tool is held over the hair
        bool deactivate = false;                   // the tool goes away after the drop
    };
    const Case cases[] = {
        {"Plain", "the base tool has no action", nullptr},
        {"Idle", "an action that never starts its slide", nullptr},
        {"Scissors", "made tap-only while held", [](DragDrop& d) { d.DragEnable = false; }},
        {"Scissors", "switched off while flying home", nullptr, true},
    };
    // Whatever the row does, the salon must get back to STAY with the tool at home, its sensor
    // off, its marker gone and its raycasts on. A lock left at RUNNING would keep the tools from
    // being used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadSalon();
        toStyling();
        MainGameScript* m = mgs();
        const std::string path = std::string("KitTable1/") + c.tool;
        DragDrop* dd = dragAt(path);
        const Vec3 home = object(path)->transform().position();
        grab(path, kHairPoint, 3);
        // Without a target the drop would count as one on empty space, and the row would pass
        // without testing its case.
        ASSERT_TRUE(object(path + "/Sensor")->getComponent<KitScript>()->curTriggerObject);
        if (c.meanwhile) c.meanwhile(*dd);
        release();
        if (c.deactivate) {
            // Two steps into the flight, with RUNNING asserted, so the switch-off surely comes
            // before the landing. The tool goes off and on again with no step in between.
            host->step(2);
            ASSERT_EQ(m->mainGameState, MGS::RUNNING);
            object(path)->setActive(false);
            object(path)->setActive(true);
        }
        ASSERT_TRUE(host->stepUntil([&] { return m->mainGameState == MGS::STAY; }, 180));
        EXPECT_NEAR(object(path)->transform().position().x, home.x, 1e-3f);
        EXPECT_NEAR(object(path)->transform().position().y, home.y, 1e-3f);
        EXPECT_FALSE(sensorBox(path)->enabled());
        EXPECT_FALSE(dd->crashEffectObject);
        EXPECT_TRUE(object(path)->getComponent<CanvasGroup>()->blocksRaycasts);
        // One row cleared this flag. It is set again so that the grab below tests the lock and not
        // the flag.
        dd->DragEnable = true;
        // The salon answers again: the scissors can be picked up.
        grab("KitTable1/Scissors", {3, -4, 0});
        EXPECT_EQ(m->mainGameState, MGS::RUNNING);
        release();
        ASSERT_TRUE(host->stepUntil([&] { return m->mainGameState == MGS::STAY; }, 300));
    }
}

TEST_F(DragDropTest, AToolGrabbedWhileItsTableSlidesInStaysInHandAndGoesHomeOnTheTable) {
    for (bool dropMidSlide : {false, true}) {
        SCOPED_TRACE(dropMidSlide ? "dropped during the slide" : "held until the slide is over");
        loadSalon();
        MainGameScript* m = mgs();
        GameObject* tool = object("KitTable1/Scissors");
        // The tool's place is compared as an anchored position, because the table is moving: a
        // world position read during the slide would not be its home once the table has arrived.
        auto* rect = dynamic_cast<RectTransform*>(&tool->transform());
        const Vec2 place = rect->anchoredPosition;  // its place on the table
        m->OnKitNextButton();
        host->step(6);  // a tenth of a second into the slide
        // Makes sure the table is still sliding when the tool is pressed; otherwise the case would
        // be an ordinary drag.
        ASSERT_EQ(stateOf(object("KitTable1")), "rightcenter");
        const Vec2 from = screenOf(tool);
        host->pointerDown(from);
        host->step();
        // Pulled 150 pixels along the screen's y axis from where the tool is now, so the drag does
        // not depend on how far the slide has come.
        for (Vec2 p : path(from, from + Vec2{0, 150}, 4)) {
            host->pointerMove(p);
            host->step();
        }
        const Vec3 held = tool->transform().position();
        if (!dropMidSlide) {
            host->runSeconds(0.8f);  // the table arrives while the finger stays still
            // The finger is still, so the tool must be too: the table's remaining movement may not
            // carry it along.
            EXPECT_NEAR(tool->transform().position().x, held.x, 1e-3f);
            EXPECT_NEAR(tool->transform().position().y, held.y, 1e-3f);
        }
        release();
        ASSERT_TRUE(host->stepUntil([&] { return m->mainGameState == MGS::STAY; }, 300));
        host->runSeconds(1);
        EXPECT_NEAR(rect->anchoredPosition.x, place.x, 0.01f);
        EXPECT_NEAR(rect->anchoredPosition.y, place.y, 0.01f);
        // The next turn finds the same home.
        grab("KitTable1/Scissors", {3, -4, 0});
        release();
        ASSERT_TRUE(host->stepUntil([&] { return m->mainGameState == MGS::STAY; }, 300));
        EXPECT_NEAR(rect->anchoredPosition.x, place.x, 0.01f);
        EXPECT_NEAR(rect->anchoredPosition.y, place.y, 0.01f);
    }
}

// Calls the sensor's trigger methods by hand with no host step in between, so the contacts come in
// exactly the order written here. The choice must rest on what lies under the sensor now, not on
// which contact came first.
TEST_F(DragDropTest, StylingSensorPrefersLowerZonesAndAdoptsTheNextPieceWhenItsTargetLeaves) {
    loadSalon();
    GameObject* sensorObject = object("KitTable0/Shampoo/Sensor");
    auto* sensor = sensorObject->getComponent<KitScript>();
    // Makes the shampoo's sensor choose hair pieces as a styling tool's does, so the case can run
    // without leaving the washing table.
    sensor->KitGroupKind = 1;
    sensorObject->transform().setPosition(kHairPoint);  // over both pieces
    Collider2D* front = piece("Front")->getComponent<Collider2D>();
    Collider2D* back = piece("Back")->getComponent<Collider2D>();
    auto selected = [&](const char* zone) {
        return piece(zone)->getComponent<HairScript>()->bSelect;
    };

    // The front piece is under the sensor too: it wins whichever contact came first.
    sensor->OnTriggerEnter2D(back);
    EXPECT_EQ(sensor->curTriggerObject.get(), piece("Front"));
    sensor->OnTriggerEnter2D(front);
    EXPECT_EQ(sensor->curTriggerObject.get(), piece("Front"));
    EXPECT_TRUE(selected("Front"));
    EXPECT_FALSE(selected("Back"));
    sensor->OnTriggerEnter2D(back);
    sensor->OnTriggerStay2D(back);
    EXPECT_EQ(sensor->curTriggerObject.get(), piece("Front")) << "back never takes over front";
    EXPECT_FALSE(selected("Back"));
    auto* frontZone = hairPart("Front")->getComponent<HairManagerScript>();
    // Index 1 if the current grade is 0, else index 0, so this is a piece other than the one
    // shown.
    GameObject* otherFront = frontZone->pieceAt(frontZone->HairGrade == 0 ? 1 : 0);
    sensor->OnTriggerEnter2D(otherFront->getComponent<Collider2D>());
    EXPECT_EQ(sensor->curTriggerObject.get(), piece("Front")) << "nor does a hidden piece";

    // The front piece moves away and its contact ends: the back piece, still under the sensor,
    // takes over at once.
    piece("Front")->transform().setPosition(kHairPoint + Vec3{3, 0, 0});
    sensor->OnTriggerExit2D(front);
    EXPECT_FALSE(selected("Front"));
    EXPECT_EQ(sensor->curTriggerObject.get(), piece("Back"));
    EXPECT_TRUE(selected("Back"));
    // The end of a contact that is not the target still releases that piece.
    sensor->OnTriggerExit2D(front);
    EXPECT_EQ(sensor->curTriggerObject.get(), piece("Back"));

    // A piece reported as touched whose hair lies beside the sensor is no target.
    sensor->OnTriggerEnter2D(front);
    EXPECT_EQ(sensor->curTriggerObject.get(), piece("Back"));
    EXPECT_FALSE(selected("Front"));
    // The front piece is already 3 units to one side. With the back piece 3 units to the other, no
    // candidate is left and the target must become empty instead of staying on the old piece.
    piece("Back")->transform().setPosition(kHairPoint + Vec3{-3, 0, 0});
    sensor->OnTriggerExit2D(back);
    EXPECT_FALSE(sensor->curTriggerObject) << "nothing drawn under the sensor";
}

// First counts single calls, where enter and stay add 100 each and exit adds nothing, then rubs a
// spot with a real drag to see that physics delivers enough of those calls.
TEST_F(DragDropTest, WashingSensorAddsAHundredPointsToFoamSpotsPerContactAndStep) {
    loadSalon();
    auto* sensor = object("KitTable0/Shampoo/Sensor")->getComponent<KitScript>();
    GameObject* spotObject = hairPart("Shampoo/Spot0");
    auto* spot = spotObject->getComponent<ShampooPosScript>();
    sensor->OnTriggerEnter2D(spotObject->getComponent<Collider2D>());
    EXPECT_FLOAT_EQ(spot->HP, 100);
    sensor->OnTriggerStay2D(spotObject->getComponent<Collider2D>());
    EXPECT_FLOAT_EQ(spot->HP, 200);
    sensor->OnTriggerExit2D(spotObject->getComponent<Collider2D>());
    sensor->OnTriggerEnter2D(piece("Front")->getComponent<Collider2D>());  // not tagged "Pos"
    EXPECT_FLOAT_EQ(spot->HP, 200);
    // A washing sensor keeps no target: it gives points to spots and leaves the hair piece alone.
    EXPECT_FALSE(sensor->curTriggerObject);

    // Rubbing for real: one contact begin plus one call per physics step while it lasts.
    spot->HP = 0;
    Vec3 at = spotObject->transform().position();
    uint64_t before = engine().physicsSteps();
    grab("KitTable0/Shampoo", at, 20);
    uint64_t steps = engine().physicsSteps() - before;
    // The margin of 1 allows for rounding. Ten calls give 1000, and bSuccess below needs one more,
    // so the drag must bring at least eleven within its 60 physics steps.
    EXPECT_GT(spot->HP, 1000 - 1);
    EXPECT_TRUE(spot->bSuccess);
    EXPECT_LE(steps, 60u);
    release();
}

TEST_F(DragDropTest, FoamSpotCompletesOnTheEleventhCallAndShowsTheStepsResult) {
    loadSalon();
    MainGameScript* m = mgs();
    GameObject* spotObject = hairPart("Shampoo/Spot0");
    auto* spot = spotObject->getComponent<ShampooPosScript>();
    for (int i = 0; i < 10; ++i)
        spot->addHP(100);
    EXPECT_FLOAT_EQ(spot->HP, 1000);
    EXPECT_FALSE(spot->bSuccess);
    // This call finds HP already at 1000 and completes the spot without adding, so HP stays at
    // 1000. The next call adds again and gives 1100.
    spot->addHP(100);
    EXPECT_TRUE(spot->bSuccess);
    EXPECT_FLOAT_EQ(spot->HP, 1000);
    host->step();
    ASSERT_EQ(spotObject->transform().childCount(), 1);
    EXPECT_EQ(spotObject->transform().getChild(0)->gameObject().name, "Fx1");
    // Holds on to this very effect: if it were removed and made again, the child count would still
    // be 1 but the handle would be empty.
    Handle<GameObject> effect(&spotObject->transform().getChild(0)->gameObject());
    spot->addHP(100);
    EXPECT_FLOAT_EQ(spot->HP, 1100) << "points still add up once complete";
    host->step();
    EXPECT_TRUE(effect) << "the result shows once, not again at every point";
    EXPECT_EQ(spotObject->transform().childCount(), 1);

    struct Case {
        GS state;
        GG group;
        const char* effect;  // the one effect left on the spot, "" none
    };
    for (Case c : {Case{GS::SHOWER, GG::STEP1, "Fx2"}, Case{GS::SHAMPOO, GG::STEP2, "Fx2"},
                   Case{GS::DRYER, GG::STEP1, ""}}) {
        SCOPED_TRACE(c.effect);
        m->gameState = c.state;
        m->gameGroup = c.group;
        // Starts the spot over, so that it can complete and show a result again after the previous
        // row.
        spot->init();
        for (int i = 0; i < 11; ++i)
            spot->addHP(100);
        EXPECT_TRUE(spot->bSuccess);
        // The rows share one spot, so after this step the child count also shows that the earlier
        // effect is gone: Fx2 must not be left over in the dryer row.
        host->step();
        // Tests the first character, so the row with the empty name takes the branch that expects
        // no child.
        if (*c.effect) {
            ASSERT_EQ(spotObject->transform().childCount(), 1);
            EXPECT_EQ(spotObject->transform().getChild(0)->gameObject().name, c.effect);
        } else {
            EXPECT_EQ(spotObject->transform().childCount(), 0);
        }
    }
}

TEST_F(DragDropTest, NoShakeAfterTheWashingGroupIsOver) {
    loadSalon();
    MainGameScript* m = mgs();
    // Stops any shake already running, so that one seen at the end could only come from the
    // landing below. The state is then set past washing by hand, while a washing tool is still the
    // one dragged.
    m->stopShake(0);
    m->gameState = GS::SCISSORS;
    grab("KitTable0/Shampoo", {0, -3, 0});
    release();
    ASSERT_TRUE(host->stepUntil([&] { return m->mainGameState == MGS::STAY; }, 300));
    // Longer than the one-second delay after landing, so a shake that was still scheduled would
    // have begun.
    host->runSeconds(1.5f);
    EXPECT_FALSE(m->bShaking);
}

TEST_F(DragDropTest, InitKitEndsEveryDraggableToolsTurnAtOnce) {
    loadSalon();
    MainGameScript* m = mgs();
    GameObject* tool = object("KitTable0/Shampoo");
    Vec3 home = tool->transform().position();
    grab("KitTable0/Shampoo", {0, -3, 0});
    release();
    // Two steps leave the tool in mid-flight. No step is run between initKit() and the checks
    // after it, so the lock, the place and the nextStep call must all be settled inside that call.
    host->step(2);
    object("KitTable0")->getComponent<KitTableScript>()->initKit();
    EXPECT_EQ(m->mainGameState, MGS::STAY);
    EXPECT_FLOAT_EQ(tool->transform().position().y, home.y);
    EXPECT_EQ(toolAt("KitTable0/Shampoo")->count("nextStep"), 1);
    EXPECT_EQ(toolAt("KitTable0/Shower")->count("nextStep"), 0) << "tap-only tools are left";
    // Running on shows that no leftover flight lands later and calls nextStep a second time.
    host->runSeconds(1);
    EXPECT_EQ(toolAt("KitTable0/Shampoo")->count("nextStep"), 1) << "the flight was called off";
}

// The styling table's own list leaves the scissors out: a tool on a table is one of its tools
// all the same, and its turn ends with the others'.
TEST_F(DragDropTest, InitKitEndsTheTurnOfEveryToolOnTheTable) {
    loadSalon();
    MainGameScript* m = mgs();
    // Sets the styling stage directly instead of pressing Next, so the table is made active and
    // the group and state are put in by hand before the grab.
    object("KitTable1")->setActive(true);
    m->gameGroup = GG::STEP2;
    m->gameState = GS::SCISSORS;
    host->step();
    grab("KitTable1/Scissors", {0, 3, 0});
    release();
    host->step(2);
    object("KitTable1")->getComponent<KitTableScript>()->initKit();
    EXPECT_EQ(m->mainGameState, MGS::STAY);
    EXPECT_EQ(toolAt("KitTable1/Scissors")->count("nextStep"), 1);
}

}  // namespace
}  // namespace quorvel::testing
