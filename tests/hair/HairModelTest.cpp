// The hair model on the game's own hairstyle: zones, grades, styles, colours, the wind material,
// the pulse of a targeted piece and the end markers.

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/GameManager.h"
#include "framework/UtilsScript.h"
#include "salon/ShampooPosScript.h"
#include "tests/hair/HairFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel::testing {
namespace {

using Kind = HairManagerScript::HAIRKIND;
using Style = HairManagerScript::HAIRSTATE;

// Listed back to front, in the same order as HairObjects on the hairstyle and the kinds table in
// the layout test, which uses one index for all three.
const char* kZones[] = {"Back", "Middle", "Front"};

// A piece is the drawn object of a grade, not the entry in HairObjects: that entry carries the
// Animator and stays active, while the piece carries the renderer, the trigger box and the
// HairScript, and is what gets switched on and off. Grades count from 0, so the longest of five is
// 4.
GameObject* piece(HairManagerScript* z, int grade) {
    return z->pieceAt(grade);
}
// The piece is used unchecked, so the grade must exist; a piece without a renderer gives null.
SpriteRenderer* pieceRenderer(HairManagerScript* z, int grade) {
    return piece(z, grade)->getComponent<SpriteRenderer>();
}
// A missing renderer and a missing picture both give an empty path, so a comparison fails with a
// readable message instead of crashing.
std::string spritePath(HairManagerScript* z, int grade) {
    SpriteRenderer* r = pieceRenderer(z, grade);
    return r && r->sprite ? r->sprite->path() : "";
}
// Alpha is left out on purpose: the result is 0 exactly when the colour is black, however opaque
// it is.
float maxChannel(Color c) {
    return std::max({c.r, c.g, c.b});
}
::testing::AssertionResult near(Color a, Color b, float tol = 1e-4f) {
    // Alpha counts too, unlike in maxChannel. The pulse test needs this, because its own colour
    // has alpha 0.9 while the fade draws at 1.
    if (std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
        std::fabs(a.a - b.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs (" << b.r << ", "
           << b.g << ", " << b.b << ", " << b.a << ")";
}

// The other tests index straight into these lists and names, so a change to the hairstyle template
// should fail here first, with a clear reason.
TEST_F(HairTest, TemplateHasTheLayoutTheToolsRelyOn) {
    load(kHairScene);
    HairMainScript* h = hair();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->styleName, "Hair01");
    ASSERT_EQ(h->HairObjects.size(), 3u);
    EXPECT_EQ(h->Headbands.size(), 6u);
    EXPECT_EQ(h->HairPins.size(), 6u);
    ASSERT_TRUE(h->AccessoryObject);
    ASSERT_NE(child(hairObject(), "Shampoo"), nullptr);
    EXPECT_GE(child(hairObject(), "Shampoo")->children().size(), 5u);

    const Kind kinds[] = {Kind::BACK, Kind::MIDDLE, Kind::FRONT};
    // Starting at -1 makes the first zone's sorting order at least 0; each later zone must then be
    // strictly higher.
    int lastOrder = -1;
    for (int zi = 0; zi < 3; ++zi) {
        SCOPED_TRACE(kZones[zi]);
        HairManagerScript* z = zone(kZones[zi]);
        ASSERT_NE(z, nullptr);
        // Compares object identity, not names: the list entry must be the very object that holds
        // the zone script.
        EXPECT_EQ(h->HairObjects[size_t(zi)].get(), &z->gameObject());
        EXPECT_EQ(z->HairKind, kinds[zi]);
        EXPECT_EQ(z->movePositions.size(), 3u);
        ASSERT_EQ(z->HairObjects.size(), 5u);
        for (int g = 0; g < 5; ++g) {
            GameObject* grade = z->HairObjects[size_t(g)].get();
            ASSERT_NE(grade, nullptr);
            EXPECT_NE(grade->getComponent<Animator>(), nullptr);
            for (const char* st : {"bounce", "show", "hide"})
                EXPECT_TRUE(grade->getComponent<Animator>()->hasState(st)) << st;
            // From here the checks are on the piece below the grade; the Animator checks above are
            // on the grade itself.
            GameObject* p = piece(z, g);
            ASSERT_NE(p->getComponent<HairScript>(), nullptr);
            auto* box = p->getComponent<BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger);
            EXPECT_NE(UtilsScript::findChildObject(p, "endPos"), nullptr);
            // Picture files count from 1 and grades from 0, so grade 0 of the back zone is
            // "MainGame/Hair01/normal/back/1".
            EXPECT_EQ(spritePath(z, g),
                      "MainGame/Hair01/normal/" + z->getStringKind() + "/" + std::to_string(g + 1));
        }
        // Back to front: back zone, then (a gap for the figure), middle, front.
        int order = pieceRenderer(z, 0)->sortingOrder;
        EXPECT_GT(order, lastOrder);
        lastOrder = order;
    }
    // A distance of 2 leaves at least one whole order free for the figure: with the back hair at
    // 3, the middle must be at 5 or more, so that 4 is free.
    EXPECT_LE(pieceRenderer(zone("Back"), 0)->sortingOrder + 2,
              pieceRenderer(zone("Middle"), 0)->sortingOrder);
}

TEST_F(HairTest, StateReadyHidesAndNormalShowsInitialisesAndBounces) {
    load(kHairScene);
    // Empties the sound record, so that the next call reports only what changeHairState plays.
    takeSounds();
    for (const char* n : kZones)
        EXPECT_FALSE(child(hairObject(), n)->activeSelf()) << n;
    EXPECT_EQ(hair()->hairState, HairMainScript::HAIRSTATE::READY);

    const Color brown{0.45f, 0.3f, 0.2f, 1};
    // The zones are dyed while still inactive; the colour must already be in place when the hair
    // first shows.
    for (const char* n : kZones)
        zone(n)->changeColor(brown);
    zone("Front")->selectGrade(2);
    hair()->changeHairState(HairMainScript::HAIRSTATE::NORMAL);
    EXPECT_EQ(hair()->hairState, HairMainScript::HAIRSTATE::NORMAL);
    // Comparing the whole list also rules out any other one-shot clip, not just a second
    // "hairshow".
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"hairshow"});  // once, not once per zone
    host->step();
    for (const char* n : kZones) {
        SCOPED_TRACE(n);
        HairManagerScript* z = zone(n);
        EXPECT_TRUE(z->gameObject().activeInHierarchy());
        // Only the front zone had a grade chosen, so each zone is asked for its current grade
        // instead of assuming one number.
        HairScript* hs = z->hairAt(z->HairGrade);
        EXPECT_TRUE(near(hs->firstColor, brown));
        EXPECT_EQ(hs->HairManagerObject.get(), &z->gameObject());
        EXPECT_EQ(z->hms.get(), hair());
        auto* anim = z->getCurHairObject()->getComponent<Animator>();
        EXPECT_EQ(anim->getCurrentAnimatorStateInfo(0).name, "bounce");
    }
    EXPECT_FALSE(child(hairObject(), "Ready")->activeSelf());

    // Going back hides the zones at once, with no frame in between, and must be silent: the sound
    // belongs to showing only.
    hair()->changeHairState(HairMainScript::HAIRSTATE::READY);
    for (const char* n : kZones)
        EXPECT_FALSE(child(hairObject(), n)->activeSelf()) << n;
    EXPECT_TRUE(takeSounds().empty());
}

// changeHairState is not called here, so the pictures must arrive in the state the scene loads in,
// and for all five grades whichever one is selected.
TEST_F(HairTest, ChangeHairLoadsEveryGradeOfTheZoneInTheNewStyle) {
    load(kHairScene);
    struct Case {
        const char* zone;
        Style style;
        const char* folder;
        // The grade selected when the style changes. It varies between cases to show that the
        // loading doesn't depend on it.
        int currentGrade;
    };
    // All cases run on one scene, so order matters: the back zone is straightened first, which
    // makes the last case a real return to NORMAL and not a repeat of what was loaded.
    const Case cases[] = {{"Front", Style::WAVE1, "wave1/front", 4},
                          {"Front", Style::STRAIGHT, "straight/front", 0},
                          {"Middle", Style::WAVE2, "wave2/middle", 2},
                          {"Back", Style::STRAIGHT, "straight/back", 1},
                          {"Back", Style::NORMAL, "normal/back", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        HairManagerScript* z = zone(c.zone);
        z->selectGrade(c.currentGrade);
        z->changeHair(c.style);
        EXPECT_EQ(z->HairState, c.style);
        // A new picture shows only after this fixed number of frames; checking sooner would still
        // find the old one.
        host->step(int(HairScript::kFitFrames));
        for (int g = 0; g < 5; ++g) {
            EXPECT_EQ(spritePath(z, g),
                      std::string("MainGame/Hair01/") + c.folder + "/" + std::to_string(g + 1));
        }
    }
    // A style outside the enumeration has no pictures: the pieces become invisible.
    zone("Front")->changeHair(static_cast<Style>(9));
    // An unknown style yields an empty folder name, and after the usual wait every piece has lost
    // its sprite instead of keeping the previous look.
    EXPECT_EQ(zone("Front")->getStringState(), "");
    host->step(int(HairScript::kFitFrames));
    for (int g = 0; g < 5; ++g)
        EXPECT_EQ(pieceRenderer(zone("Front"), g)->sprite, nullptr);
}

TEST_F(HairTest, SelectGradeShowsOnlyThatPieceAndColoursReachEveryGrade) {
    load(kHairScene);
    hair()->changeHairState(HairMainScript::HAIRSTATE::NORMAL);
    HairManagerScript* z = zone("Middle");
    z->selectGrade(1);
    const Color pink{0.95f, 0.4f, 0.6f, 1};
    z->changeColor(pink);  // dyed at grade 1 ...
    z->selectGrade(2);     // ... then grown
    EXPECT_EQ(z->HairGrade, 2);
    EXPECT_EQ(z->getCurHairObject(), z->HairObjects[2].get());
    for (int g = 0; g < 5; ++g) {
        // Only the pieces are switched. The grade objects above them stay active, as the next
        // check requires.
        EXPECT_EQ(piece(z, g)->activeSelf(), g == 2) << g;
        EXPECT_TRUE(z->HairObjects[size_t(g)]->activeSelf()) << g;
        // Both the drawn colour and the stored firstColor must take the dye, on hidden grades as
        // well; otherwise hair would change colour when it is cut or grown.
        EXPECT_TRUE(near(pieceRenderer(z, g)->color, pink)) << g;
        EXPECT_TRUE(near(z->hairAt(g)->firstColor, pink)) << g;
    }
    // Other zones keep their own colour.
    EXPECT_FALSE(near(pieceRenderer(zone("Front"), 4)->color, pink));
}

TEST_F(HairTest, ShowAndHideOfAGradeSwitchItsPiece) {
    load(kHairScene);
    hair()->changeHairState(HairMainScript::HAIRSTATE::NORMAL);
    HairManagerScript* z = zone("Back");
    z->selectGrade(3);
    host->step();
    // What the scissors do: the shorter grade shows, the old one hides.
    UtilsScript::runAnimation(z->HairObjects[2].get(), "show");
    // Both animations are started on the grade objects, and it is the pieces below them that must
    // switch, already after one frame.
    UtilsScript::runAnimation(z->HairObjects[3].get(), "hide");
    host->step();
    EXPECT_TRUE(piece(z, 2)->activeSelf());
    EXPECT_FALSE(piece(z, 3)->activeSelf());
    // Checked again once the animations have had time to play, so that neither may undo the switch
    // when it ends.
    host->runSeconds(1);
    EXPECT_TRUE(piece(z, 2)->activeSelf());
    EXPECT_FALSE(piece(z, 3)->activeSelf());
    Vec3 s = z->HairObjects[2]->transform().localScale();
    EXPECT_NEAR(s.y, 1, 1e-4);  // the spring settles
}

TEST_F(HairTest, WindMaterialReachesEveryPieceAndEachGetsItsOwnBack) {
    load(kHairScene);
    // Set before changeMat(1) is called, after which every piece must draw in Wind mode.
    find("GameManager")->getComponent<GameManager>()->windMat = Material::named("wind");
    // One piece draws with its own material, which must come back after the wind.
    pieceRenderer(zone("Front"), 1)->material = Material::named("additive");
    hair()->changeHairState(HairMainScript::HAIRSTATE::NORMAL);
    // Grade 3 is selected so that the piece with the additive material, grade 1, is a hidden one:
    // the wind must reach it and give its material back all the same.
    zone("Front")->selectGrade(3);

    // Kind 1 puts the wind material on and kind 0 brings each piece's own back.
    hair()->changeMat(1);
    for (const char* n : kZones)
        for (int g = 0; g < 5; ++g)
            EXPECT_EQ(pieceRenderer(zone(n), g)->material->mode(), Material::Mode::Wind) << n << g;
    hair()->changeMat(7);  // unknown kinds change nothing
    EXPECT_EQ(pieceRenderer(zone("Back"), 0)->material->mode(), Material::Mode::Wind);
    hair()->changeMat(0);
    for (const char* n : kZones)
        for (int g = 0; g < 5; ++g) {
            // Only grade 1 of the front zone was given its own material above; a single shared
            // material put back on all pieces would fail here.
            Material::Mode want = (std::string(n) == "Front" && g == 1) ? Material::Mode::Additive
                                                                        : Material::Mode::Normal;
            EXPECT_EQ(pieceRenderer(zone(n), g)->material->mode(), want) << n << g;
        }
}

TEST_F(HairTest, TargetedPieceFadesToBlackHoldsAndPulsesAgain) {
    load(kHairScene);
    // The largest channel is 0.8, which sets where the fade starts. The alpha below 1 lets the
    // test tell the opaque fade from the restored colour.
    const Color own{0.8f, 0.6f, 0.4f, 0.9f};
    zone("Front")->changeColor(own);
    hair()->changeHairState(HairMainScript::HAIRSTATE::NORMAL);
    HairScript* hs = zone("Front")->hairAt(4);
    SpriteRenderer* r = pieceRenderer(zone("Front"), 4);

    hs->selectHair();
    EXPECT_TRUE(hs->bSelect);
    // The fade starts from the brightest channel, here red, not from full brightness.
    EXPECT_FLOAT_EQ(hs->start, 0.8f);
    host->runSeconds(1.0f);
    // Half way: darker, same hue, opaque.
    EXPECT_NEAR(maxChannel(r->color), 0.4f, 0.05f);
    // All channels shrink by the same factor, so green over red stays 0.6 / 0.8 = 0.75; at half
    // way the colour is about (0.4, 0.3, 0.2).
    EXPECT_NEAR(r->color.g / r->color.r, 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(r->color.a, 1.0f);
    EXPECT_FALSE(hs->bDelay);
    // Selected again mid-fade: one fade, from the start again, at its own pace.
    hs->selectHair();
    // A fade that simply carried on from 0.4 would be near black by now, and two running together
    // would go twice as fast. Reading 0.4 again rules out both.
    host->runSeconds(1.0f);
    EXPECT_NEAR(maxChannel(r->color), 0.4f, 0.05f);
    EXPECT_FALSE(hs->bDelay);

    // The fade ends on black, then snaps back to the own colour and holds.
    bool sawBlack = false;
    ASSERT_TRUE(host->stepUntil(
        [&] {
            // Exactly 0 is expected, so the fade has to end on true black, and for a whole frame
            // before the hold begins.
            if (maxChannel(r->color) == 0) sawBlack = true;
            return hs->bDelay;
        },
        120));
    EXPECT_TRUE(sawBlack);
    EXPECT_TRUE(near(r->color, own));
    // The hold lasts about a second: 0.9 s is still inside it, and the further 0.2 s makes 1.1 s,
    // just into the next fade.
    host->runSeconds(0.9f);
    EXPECT_TRUE(hs->bDelay);
    EXPECT_TRUE(near(r->color, own));
    host->runSeconds(0.2f);  // past the hold: the next pulse has begun
    EXPECT_FALSE(hs->bDelay);
    EXPECT_LT(maxChannel(r->color), 0.8f);

    // Released mid-fade: the own colour at once, and it stays.
    host->runSeconds(0.5f);
    // Called in the middle of a fade, and the colour is checked with no frame in between, so the
    // release itself must restore it.
    hs->unSelectHair();
    EXPECT_FALSE(hs->bSelect);
    EXPECT_TRUE(near(r->color, own));
    host->runSeconds(3.0f);
    EXPECT_TRUE(near(r->color, own));
}

TEST_F(HairTest, BlackPieceRestartsItsPulseEverySecondWithoutChange) {
    load(kHairScene);
    zone("Middle")->changeColor(Color::black());
    hair()->changeHairState(HairMainScript::HAIRSTATE::NORMAL);
    HairScript* hs = zone("Middle")->hairAt(4);
    SpriteRenderer* r = pieceRenderer(zone("Middle"), 4);
    hs->selectHair();
    // With a brightest channel of 0 the hold begins inside selectHair, before any frame has run.
    EXPECT_TRUE(hs->bDelay);  // nothing to fade
    int restarts = 0;
    float prevDelay = 0;
    // 210 frames are 3.5 s at 60 frames a second. Restarts fall near 1, 2 and 3 s, and the spare
    // half second keeps the count at 3 even if one comes a frame late.
    for (int i = 0; i < 60 * 3 + 30; ++i) {
        host->step();
        EXPECT_TRUE(near(r->color, Color::black()));
        // A restart is seen as the hold timer falling below its value of the frame before.
        if (hs->delayTime < prevDelay) ++restarts;
        prevDelay = hs->delayTime;
    }
    EXPECT_EQ(restarts, 3);
}

TEST_F(HairTest, EndMarkerSitsAtTheLowerEndOfTheDrawnHairOnce) {
    load(kHairScene);
    hair()->changeHairState(HairMainScript::HAIRSTATE::NORMAL);
    host->runSeconds(1.0f);  // the pictures are measured and the entry bounce is over
    for (const char* n : kZones) {
        HairManagerScript* z = zone(n);
        // Reset for each zone, and high enough that the first grade passes; from then on every
        // longer grade must end strictly lower.
        float prevY = 1e9f;
        for (int g = 0; g < 5; ++g) {
            SCOPED_TRACE(std::string(n) + std::to_string(g));
            HairScript* hs = z->hairAt(g);
            GameObject* marker = hs->getEndPos();
            ASSERT_NE(marker, nullptr);
            const float y = marker->transform().position().y;
            // Below the head top, lower for longer hair, on the piece's trigger box bottom.
            auto* box = piece(z, g)->getComponent<BoxCollider2D>();
            // World height of the box's lower edge: centre plus offset minus half the height. With
            // the piece at 0.22, an offset of -1 and a height of 4 that is 0.22 - 1 - 2 = -2.78.
            // Scale is not counted, which is why the entry bounce has to be over first.
            const float boxBottom =
                piece(z, g)->transform().position().y + box->offset.y - box->size.y / 2;
            EXPECT_NEAR(y, boxBottom, 0.08f);
            EXPECT_LT(y, prevY);
            prevY = y;
            // Known once: a second call gives the same marker where it was.
            marker->transform().setLocalPosition({0.5f, 0.5f, 0});
            // The marker was moved by hand just before, so a second call that placed it again
            // would undo the 0.5.
            EXPECT_EQ(hs->getEndPos(), marker);
            EXPECT_FLOAT_EQ(marker->transform().localPosition().x, 0.5f);
            // The drawn size, not the picture's canvas.
            Vec2 size = hs->getSize();
            EXPECT_NEAR(size.y, box->size.y, 0.1f);
        }
    }
}

// A new look is read and measured off the frame: for a fixed count of frames (whatever the
// workers' pace, so a run plays the same twice) the piece keeps showing its old picture and the
// tools meet that picture's own hair; then the new one shows and answers for its own hair.
TEST_F(HairTest, ANewLookArrivesAfterAFixedCountOfFramesAndUntilThenTheOldOneAnswers) {
    // Both ways of running jobs must give the same frame count, so each round starts a fresh host
    // with its own setting.
    for (const bool inlineJobs : {false, true}) {
        SCOPED_TRACE(inlineJobs ? "jobs between frames" : "jobs on workers");
        HeadlessHost::Config c = config();
        c.inlineJobs = inlineJobs;
        startHost(c);
        load(kHairScene);
        hair()->changeHairState(HairMainScript::HAIRSTATE::NORMAL);
        HairManagerScript* z = zone("Front");
        z->selectGrade(4);
        HairScript* hs = z->hairAt(4);
        // Where the piece says hair is, on a grid over its canvas.
        auto hits = [&] {
            std::vector<bool> out;
            // The origin is read at each call and the grid is relative to the piece, so two
            // results can be compared point by point.
            const Vec2 o = piece(z, 4)->transform().position().xy();
            for (float y = -3; y <= 3; y += 0.1f)
                for (float x = -3; x <= 3; x += 0.1f)
                    out.push_back(hs->drawnAt(o + Vec2{x, y}));
            return out;
        };
        // Just shown, not measured yet: no hair to act on.
        EXPECT_TRUE(z->fitting());
        // Taken before any frame has run since the hair was shown.
        const std::vector<bool> unknown = hits();
        EXPECT_TRUE(std::none_of(unknown.begin(), unknown.end(), [](bool b) { return b; }));
        host->runSeconds(1.0f);  // the entry bounce is over and the pictures are measured
        ASSERT_FALSE(z->fitting());
        const std::vector<bool> before = hits();
        z->changeHair(Style::STRAIGHT);
        // Frame 0 is checked before any step, so the old look must also survive the changeHair
        // call itself. The last step of the loop is the one that brings the new picture.
        for (uint64_t f = 0; f < HairScript::kFitFrames; ++f) {
            EXPECT_TRUE(z->fitting());
            EXPECT_EQ(spritePath(z, 4), "MainGame/Hair01/normal/front/5");
            // The picture and the hit test must change together; otherwise the tools would act on
            // hair the player doesn't see.
            EXPECT_EQ(hits(), before) << "frame " << f;
            host->step();
        }
        EXPECT_FALSE(z->fitting());
        for (int g = 0; g < 5; ++g)
            EXPECT_EQ(spritePath(z, g), "MainGame/Hair01/straight/front/" + std::to_string(g + 1));
        const std::vector<bool> after = hits();
        // The two looks must differ on the grid, or the equality checks inside the loop would
        // prove nothing.
        EXPECT_NE(after, before);
        EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](bool b) { return b; }));
    }
}

TEST_F(HairTest, GradesWithoutAPieceScriptAreSkippedButStillSwitched) {
    load(R"(
      { "template": "Services" },
      { "name": "Root", "components": [ { "type": "HairMainScript", "styleName": "Hair01",
          "HairObjects": [ "Root/Zone" ] } ],
        "children": [ { "name": "Zone", "components": [ { "type": "HairManagerScript",
            "HairKind": "FRONT", "HairObjects": [ "Root/Zone/G0", "Root/Zone/G1" ] } ],
          "children": [
            { "name": "G0", "children": [ { "name": "Plain", "components": [
                { "type": "SpriteRenderer" } ] } ] },
            { "name": "G1", "children": [ { "name": "Hair", "components": [
                { "type": "SpriteRenderer" }, { "type": "HairScript" } ] } ] } ] } ] }
    )");
    // A hand-built hairstyle with two grades: the piece of G0 has only a renderer, that of G1 also
    // has a HairScript.
    auto* z =
        find("Root")->transform().find("Zone")->gameObject().getComponent<HairManagerScript>();
    find("Root")->getComponent<HairMainScript>()->changeHairState(
        HairMainScript::HAIRSTATE::NORMAL);
    z->changeColor(Color{0, 0, 1, 1});
    // Dyeing goes through the piece script, so the plain piece keeps its white while its neighbour
    // turns blue.
    EXPECT_TRUE(near(pieceRenderer(z, 0)->color, Color::white()));
    EXPECT_TRUE(near(pieceRenderer(z, 1)->color, Color{0, 0, 1, 1}));
    z->changeHair(Style::WAVE1);
    EXPECT_EQ(spritePath(z, 0), "MainGame/Hair01/wave1/front/1");  // at once: no piece script
    // Only the piece with a script goes through the measured, delayed change.
    host->step(int(HairScript::kFitFrames));
    EXPECT_EQ(spritePath(z, 1), "MainGame/Hair01/wave1/front/2");
    // Switching works on the piece object itself and so needs no script on it.
    z->selectGrade(0);
    EXPECT_TRUE(piece(z, 0)->activeSelf());
    EXPECT_FALSE(piece(z, 1)->activeSelf());
    // No end marker: none, and asked again next time.
    EXPECT_EQ(z->hairAt(1)->getEndPos(), nullptr);
    EXPECT_EQ(z->hairAt(1)->getEndPos(), nullptr);
}

TEST_F(HairTest, PositionSensorsSwitchWithTheirColliders) {
    load(kHairScene);
    auto& spots = hair()->HairPostions;
    // Without this, an empty list would let all the loops below pass without checking anything.
    ASSERT_FALSE(spots.empty());
    for (auto& s : spots)
        EXPECT_FALSE(s->activeSelf());
    hair()->posOnOff(true);
    for (auto& s : spots) {
        EXPECT_TRUE(s->activeSelf());
        // Object and collider are switched together, and both are checked in each direction.
        EXPECT_TRUE(s->getComponent<BoxCollider2D>()->enabled());
        EXPECT_EQ(s->tag, "Pos");
        // Foam after shampooing (1) and drops after the shower (2) are left on the spot.
        auto* spot = s->getComponent<ShampooPosScript>();
        ASSERT_NE(spot, nullptr);
        // Kinds 1 and 2 are used as indexes just below, so the list needs at least three entries.
        ASSERT_GE(spot->paticleObjects.size(), 3u);
        for (int kind : {1, 2}) {
            // Creating each effect under its spot shows that the entry really refers to something
            // that can be instantiated, not just that the list is long enough.
            GameObject* fx = instantiate(spot->paticleObjects[size_t(kind)], &s->transform());
            ASSERT_NE(fx, nullptr) << kind;
            EXPECT_NE(fx->getComponentInChildren<SpriteRenderer>(true), nullptr);
        }
    }
    hair()->posOnOff(false);
    for (auto& s : spots) {
        EXPECT_FALSE(s->activeSelf());
        EXPECT_FALSE(s->getComponent<BoxCollider2D>()->enabled());
    }
}

}  // namespace
}  // namespace quorvel::testing
