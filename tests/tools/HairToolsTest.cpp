// Scissors, growth tonic, straightener, wave iron and dye comb acting on one hair zone.

#include "engine/localization/Localization.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toast.h"
#include "tests/tools/ToolFixture.h"

namespace quorvel::testing {
namespace {

using HS = HairManagerScript::HAIRSTATE;

// Tool actions are started with act(), which marks the controller as running and calls the tool
// without any touch; the headless host is then stepped frame by frame. What an action changes at
// its start is read straight after act(), and what it changes at its end after runUntilArrival().
// The tool's contact point is the signal between the two, hidden while the tool works and active
// again on arrival. Tests with several cases share one salon, so a case waits until the controller
// stops running before the next begins, and grade and style carry over unless a case sets them.
class HairToolsTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        loadSalon();
    }
    GameObject* toolObj(const std::string& name) { return obj("KitTable1/" + name); }
    BaseObjectScript* tool(const std::string& name) {
        return toolObj(name)->getComponent<BaseObjectScript>();
    }
    // Frames until the action's AniEnd has shown the contact point again.
    int runUntilArrival(const std::string& name, int maxFrames = 400) {
        // The count starts at this call, so a caller that has already stepped the slide adds those
        // frames itself. A contact point that is active already gives 0, and an action that does
        // not arrive gives maxFrames instead of hanging the test.
        GameObject* crash = obj("KitTable1/" + name + "/CrashObject");
        int frames = 0;
        while (!crash->activeSelf() && frames < maxFrames) {
            host->step();
            ++frames;
        }
        return frames;
    }
    float worldX(const std::string& name) { return toolObj(name)->transform().position().x; }
    float worldY(const std::string& name) { return toolObj(name)->transform().position().y; }
};

TEST_F(HairToolsTest, CutShowsTheShorterGradeAtOnceAndSlidesAtItsEnd) {
    zone()->HairGrade = 3;
    act(tool("Scissors"), piece(3));
    EXPECT_EQ(zone()->HairGrade, 2);
    // The tool keeps the grade the cut began from, while the zone has already moved on to 2.
    EXPECT_EQ(tool("Scissors")->curGrade, 3);
    EXPECT_EQ(stateOf(zone()->HairObjects[2].get()), "show");
    EXPECT_EQ(stateOf(zone()->HairObjects[3].get()), "hide");
    EXPECT_EQ(stateOf(toolObj("Scissors")), "cut");
    EXPECT_FALSE(obj("KitTable1/Scissors/CrashObject")->activeSelf());
    // The height comes from the end marker of piece 2, the grade left after the cut, and not from
    // piece 3, which the scissors were dropped on.
    GameObject* end = piece(2)->getComponent<HairScript>()->getEndPos();
    ASSERT_NE(end, nullptr);
    EXPECT_NEAR(worldY("Scissors"), end->transform().position().y, 1e-3f);
    const float y = worldY("Scissors");
    runUntilArrival("Scissors");
    EXPECT_NEAR(worldY("Scissors"), y, 1e-3f);  // the cut runs straight across
}

// The order of the markers decides the pace: with marker 1 to the right of marker 2 the cut takes
// one second, and with the two swapped the same distance takes three.
TEST_F(HairToolsTest, CutSpeedFollowsTheZoneMarkers) {
    // Markers 1 and 2 at world x 2 and -1: 300 canvas units apart.
    struct Case {
        bool swap;
        bool centred;  // hung from the table's middle with a centred pivot instead
        float speed;
        int frames;
    };
    // The centred cases come last because they change the anchors and pivot of the shared
    // scissors, which are not put back.
    for (const Case& c : {Case{false, false, 300, 60}, Case{true, false, 100, 180},
                          Case{true, true, 100, 180}, Case{false, true, 300, 60}}) {
        SCOPED_TRACE(std::string(c.swap ? "swapped" : "in order") + (c.centred ? " centred" : ""));
        const float m1 = c.swap ? -1.f : 2.f, m2 = c.swap ? 2.f : -1.f;
        zone()->movePositions[1]->transform().setPosition({m1, 0, 0});
        zone()->movePositions[2]->transform().setPosition({m2, 0, 0});
        RectTransform* r = rectOf(toolObj("Scissors"));
        if (c.centred) {
            r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
            toolObj("Scissors")->getComponent<DragDrop>()->initorg_pos();
        }
        act(tool("Scissors"), piece(1));
        // Right-hung: the marker's canvas x from the right edge, less the table's 50, plus
        // half the picture. Centred: from the table's middle. Either way the middle of the
        // picture crosses the markers.
        const float x1 = 100 * m1 + (c.centred ? -50.f : -690.f + 60.f);
        // With the markers in order, the right-hung scissors go from 200 - 630 = -430 to -100 -
        // 630 = -730, and the centred ones from 150 to -150: 300 units both times.
        const float x2 = 100 * m2 + (c.centred ? -50.f : -690.f + 60.f);
        EXPECT_NEAR(rectOf(toolObj("Scissors"))->anchoredPosition.x, x1, 0.5f);
        host->step(3);
        const float at3 = rectOf(toolObj("Scissors"))->anchoredPosition.x;
        host->step(2);
        const float moved = rectOf(toolObj("Scissors"))->anchoredPosition.x - at3;
        // Two frames at 60 a second make 300 * 2 / 60 = 10 units, or about 3.3 when swapped. Only
        // the size is compared, since swapping the markers also reverses the direction.
        EXPECT_NEAR(std::fabs(moved), c.speed * 2 / 60, 0.5f);
        // The five frames stepped for the speed check belong to the same slide, so they are added
        // back.
        EXPECT_NEAR(runUntilArrival("Scissors") + 5, c.frames, 2);
        EXPECT_NEAR(rectOf(toolObj("Scissors"))->anchoredPosition.x, x2, 1.0f);
        // The next case moves the markers and may change the anchors, so the scissors have to be
        // home first.
        EXPECT_TRUE(waitHome());
    }
}

// Grades stop at both ends: 0 stays 0 under the scissors and 3 stays 3 under the tonic, yet the
// action still plays.
TEST_F(HairToolsTest, LengthChangesStayWithinTheGrades) {
    struct Case {
        const char* tool;
        int before, after;
        float slideUnits;  // canvas units down the hair (growth) or 0 (scissors cut across)
    };
    const Case cases[] = {
        {"Scissors", 0, 0, 0},
        {"Scissors", 1, 0, 0},
        {"Growth", 1, 2, 120},  // slides down the grown piece
        {"Growth", 3, 3, 200},  // the last grade: unchanged, still the whole action
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " from " + std::to_string(c.before));
        zone()->HairGrade = c.before;
        clearAudio();
        // Read before the action starts, to compare with the height after a cut at grade 0.
        const float y0 = worldY(c.tool);
        act(tool(c.tool), piece(c.before));
        EXPECT_EQ(zone()->HairGrade, c.after);
        EXPECT_EQ(stateOf(toolObj(c.tool)), c.tool == std::string("Growth") ? "run" : "cut");
        if (c.tool == std::string("Growth")) {
            EXPECT_NEAR(worldX(c.tool), 2, 1e-3f);  // marker 1
            EXPECT_NEAR(worldY(c.tool),
                        zone()->HairObjects[size_t(c.after)]->transform().position().y, 1e-3f);
            ASSERT_TRUE(tool(c.tool)->curEffect);
            // The effect rides down the hair with the tonic.
            EXPECT_EQ(tool(c.tool)->curEffect->parent(), toolObj(c.tool));
            EXPECT_EQ(effectPlays(), std::vector<std::string>{"snd08"});
        } else if (c.before == 0) {
            EXPECT_NEAR(worldY(c.tool), y0, 1e-3f);  // keeps the height it was dropped at
        }
        const float start = rectOf(toolObj(c.tool))->anchoredPosition.y;
        const int frames = runUntilArrival(c.tool);
        // 400 is the cap in runUntilArrival, so a smaller count shows that the tool really
        // arrived.
        EXPECT_LT(frames, 400);
        if (c.slideUnits > 0) {
            // Canvas y grows upwards, so start minus end is positive for a slide down.
            EXPECT_NEAR(start - rectOf(toolObj(c.tool))->anchoredPosition.y, c.slideUnits, 1.0f);
            EXPECT_NEAR(frames, 60, 2);  // taller than a world unit: one second
        }
        host->step();
        EXPECT_FALSE(tool(c.tool)->curEffect);
        EXPECT_EQ(stateOf(toolObj(c.tool)), "stop");
        host->stepUntil(
            [&] { return mgs()->mainGameState != MainGameScript::MAINGAMESTATE::RUNNING; });
    }
}

// 0.5 world units are 50 canvas units, which take half a second, or 30 frames, at this speed.
TEST_F(HairToolsTest, ShortPiecesSlideAtOneHundredUnitsASecond) {
    zone()->HairGrade = 0;  // 0.5 world units
    act(tool("Straightener"), piece(0));
    const float start = rectOf(toolObj("Straightener"))->anchoredPosition.y;
    const int frames = runUntilArrival("Straightener");
    EXPECT_NEAR(frames, 30, 2);
    EXPECT_NEAR(start - rectOf(toolObj("Straightener"))->anchoredPosition.y, 50, 1.0f);
}

TEST_F(HairToolsTest, IronsRestyleTheZoneOnArrival) {
    struct Case {
        const char* tool;
        HS state;
        const char* sound;  // each iron its own, neither the success chime
    };
    // The wave iron runs twice in a row because a zone already in WAVE1 has to stay there, not
    // move on to another wave. The straightener then has to undo that wave.
    for (const Case& c :
         {Case{"Straightener", HS::STRAIGHT, "straight"}, Case{"WaveIron", HS::WAVE1, "wave"},
          Case{"WaveIron", HS::WAVE1, "wave"}, Case{"Straightener", HS::STRAIGHT, "straight"}}) {
        SCOPED_TRACE(c.tool);
        const HS before = zone()->HairState;
        zone()->HairGrade = 1;
        // Replaces the bounce left by the case before, so the check further down passes only if
        // this case causes a new one.
        zone()->HairObjects[1]->getComponent<Animator>()->play("idle");
        clearAudio();
        act(tool(c.tool), piece(1));
        // Marker 0 at world x 1, shifted left by the centre marker's y (25), not its x (40).
        EXPECT_NEAR(worldX(c.tool), 0.75f, 1e-3f);
        EXPECT_EQ(zone()->HairGrade, 1);
        host->step(5);
        EXPECT_EQ(zone()->HairState, before);  // nothing changes while it moves
        runUntilArrival(c.tool);
        EXPECT_EQ(zone()->HairState, c.state);
        // Every grade shows the picture of the new style, once the workers have brought them.
        host->stepUntil([&] { return !zone()->fitting(); });
        for (int g = 0; g < 4; ++g) {
            auto* sr = piece(g)->getComponent<SpriteRenderer>();
            ASSERT_TRUE(sr->sprite);
            // Picture files count from 1 and grades from 0, so grade 0 shows picture 1 and grade 3
            // shows picture 4.
            EXPECT_EQ(sr->sprite->path(), "MainGame/Test/" + zone()->getStringState() + "/front/" +
                                              std::to_string(g + 1));
        }
        EXPECT_EQ(stateOf(zone()->HairObjects[1].get()), "bounce");
        EXPECT_EQ(effectPlays(), std::vector<std::string>{c.sound});
        EXPECT_NE(stateOf(toolObj(c.tool)), "stop");
        host->stepUntil(
            [&] { return mgs()->mainGameState != MainGameScript::MAINGAMESTATE::RUNNING; });
    }
}

// With no hair to slide along, the contact point is hidden by act() and back after a single frame,
// and the style stays as it was.
TEST_F(HairToolsTest, ActionWithoutAHairPieceOnlyReturns) {
    GameObject* stray = engine().createObject("Stray");
    for (const char* name : {"Straightener", "DyeComb", "Growth"}) {
        SCOPED_TRACE(name);
        const HS before = zone()->HairState;
        act(tool(name), stray);
        EXPECT_EQ(runUntilArrival(name), 1);
        EXPECT_EQ(zone()->HairState, before);
        host->stepUntil(
            [&] { return mgs()->mainGameState != MainGameScript::MAINGAMESTATE::RUNNING; });
    }
}

TEST_F(HairToolsTest, DyeCombIsDraggableOnlyWhileLoaded) {
    GameObject* dye = obj("KitTable1/DyeComb/Dye");
    auto* drag = toolObj("DyeComb")->getComponent<DragDrop>();
    host->step();
    EXPECT_FALSE(drag->DragEnable);
    tool("DyeComb")->touchEvent();
    host->step();
    EXPECT_TRUE(Toast::current().visible());
    EXPECT_EQ(Toast::current().text(), Localization::instance().getString("Quorvel", "dye"));

    dye->setActive(true);
    host->step();
    EXPECT_TRUE(drag->DragEnable);
    // Replaces the notice from the first tap, which could otherwise still be on screen and be
    // taken for one raised by the second.
    Toast::current().show("", 0, {}, {}, {});
    tool("DyeComb")->touchEvent();
    host->step(2);
    EXPECT_FALSE(Toast::current().visible());
}

TEST_F(HairToolsTest, DyeCombColoursEveryGradeOfTheZone) {
    GameObject* dye = obj("KitTable1/DyeComb/Dye");
    dye->setActive(true);
    const Color pink{0.9f, 0.3f, 0.6f, 1};
    // The comb takes its colour from the picture of its dye object, so this is the colour the hair
    // has to end up with.
    dye->getComponent<Image>()->color = pink;
    zone()->HairGrade = 2;
    clearAudio();
    act(tool("DyeComb"), piece(2));
    // Marker 0 at world x 1, less (half of 120 - 20) canvas units.
    EXPECT_NEAR(worldX("DyeComb"), 0.6f, 1e-3f);
    EXPECT_EQ(effectPlays(), std::vector<std::string>{"snd07"});
    EXPECT_NE(piece(0)->getComponent<SpriteRenderer>()->color, pink);
    runUntilArrival("DyeComb");
    // Pieces of the grades that are not showing are coloured too, so the result does not depend on
    // grade 2 being the current one.
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(piece(g)->getComponent<SpriteRenderer>()->color, pink) << g;
    EXPECT_EQ(stateOf(zone()->HairObjects[2].get()), "bounce");
    EXPECT_EQ(zone()->HairGrade, 2);
}

}  // namespace
}  // namespace quorvel::testing
