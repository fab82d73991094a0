// The stand-alone cut and grow tools (the real templates) on a small three-grade hair zone: where
// they place themselves, how far and how fast they move, what they do to the grade, their
// effects, and the trip home.

#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "hair/HairManagerScript.h"
#include "hair/HairScript.h"
#include "salon/SimpleObjectScript.h"
#include "tests/props/PropsFixture.h"

#include <cmath>

namespace quorvel::testing {
namespace {

// Grade g's piece is the white square scaled by (1 + g/2, 2 + g): 0.64 × 1.28, 0.96 × 1.92 and
// 1.28 × 2.56 world units. The zone sits at (0, 3).
std::string grade(int g) {
    float sx = 1 + g * 0.5f, sy = 2.0f + g;
    return R"({ "name": "G)" + std::to_string(g) +
           R"(", "components": [ { "type": "Animator", "controller": "HairGrade" } ],
        "children": [ { "name": "Piece", "transform": { "scale": [)" +
           std::to_string(sx) + ", " + std::to_string(sy) + R"(] },
          "components": [ { "type": "SpriteRenderer", "sprite": "UI/White" }, { "type": "HairScript" } ],
          "children": [ { "name": "endPos" } ] } ] })";
}

std::string corner(const std::string& tool, int startGrade) {
    return R"({ "name": "Zone", "transform": { "position": [0, 3] },
        "components": [ { "type": "HairManagerScript", "HairGrade": )" +
           std::to_string(startGrade) + R"(, "HairObjects": [ "./G0", "./G1", "./G2" ] } ],
        "children": [ )" +
           grade(0) + "," + grade(1) + "," + grade(2) + R"( ] },
      { "name": "Loose", "transform": { "position": [-4, -6] },
        "components": [ { "type": "SpriteRenderer", "sprite": "UI/White" } ] },
      { "name": "MainCanvas", "rect": {},
        "components": [ { "type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "Main Camera" },
                        { "type": "CanvasScaler", "referenceResolution": [1280, 1920] } ],
        "children": [ { "template": ")" +
           tool + R"(", "name": "Tool", "rect": { "anchoredPosition": [300, -200] },
          "components": [ { "type": "SimpleObjectScript", "PixelsPerUnit": 37, "bms": "Manager" } ] } ] })";
}

class SimpleTool : public PropsTest {
protected:
    HairManagerScript* zone() { return comp<HairManagerScript>("Zone"); }
    SimpleObjectScript* tool() { return comp<SimpleObjectScript>("MainCanvas/Tool"); }
    RectTransform& rect() {
        return dynamic_cast<RectTransform&>(at("MainCanvas/Tool")->transform());
    }
    GameObject* piece(int g) { return at("Zone/G" + std::to_string(g) + "/Piece"); }
    HairScript* hair(int g) { return piece(g)->getComponent<HairScript>(); }
    bool crashShows() { return shows("MainCanvas/Tool/CrashObject"); }
    Animator* animator() { return comp<Animator>("MainCanvas/Tool"); }

    void open(const std::string& tool, int startGrade) {
        load(corner(tool, startGrade));
        zone()->hairInit();  // as the hairstyle does: each piece learns its zone
    }
    // Runs frames until the tool's action has ended (its contact point shows again); records
    // the anchored positions on the way and returns the seconds it took.
    float runUntilDone(std::vector<Vec2>& path, int maxFrames = 1200) {
        float seconds = 0;
        for (int i = 0; i < maxFrames && !crashShows(); ++i) {
            host->step();
            seconds += host->engine().deltaTime();
            path.push_back(rect().anchoredPosition);
        }
        return seconds;
    }
    // Largest step between two recorded positions.
    static float largestStep(const std::vector<Vec2>& path) {
        float m = 0;
        for (size_t i = 1; i < path.size(); ++i)
            m = std::max(m, (path[i] - path[i - 1]).length());
        return m;
    }
    void expectHome() {
        run(3);
        EXPECT_NEAR(rect().anchoredPosition.x, 300, 0.5);
        EXPECT_NEAR(rect().anchoredPosition.y, -200, 0.5);
    }
};

TEST_F(SimpleTool, ScissorsCutAGradeSlidingAcrossTheShorterPieceThenGoHome) {
    open("Guides/SimpleScissors", 2);
    EXPECT_EQ(tool()->PixelsPerUnit, 100);  // taken from the canvas scaler
    EXPECT_EQ(tool()->getSize(), (Vec2{260, 260}));
    tool()->runAction(piece(2));

    EXPECT_EQ(zone()->HairGrade, 1);
    EXPECT_EQ(tool()->curGrade, 2);
    EXPECT_FALSE(crashShows());
    EXPECT_TRUE(animator()->enabled());
    EXPECT_EQ(state("MainCanvas/Tool"), "cut");
    EXPECT_EQ(state("Zone/G1"), "show");
    EXPECT_EQ(state("Zone/G2"), "hide");
    // Placed by the shorter piece's end marker, then half the tool and half the piece right.
    float w = hair(1)->getSize().x;
    ASSERT_NEAR(w, 0.96f, 0.01f);
    Vec3 end = hair(1)->getEndPos()->transform().position();
    float startX = end.x * 100 + 130 + w * 50;
    EXPECT_NEAR(rect().anchoredPosition.x, startX, 0.5);
    EXPECT_NEAR(rect().anchoredPosition.y, end.y * 100, 0.5);

    // The cut's event brings the falling snips where the contact point is at that moment.
    Vec3 crash;
    float took = 0;
    for (int i = 0; i < 30 && !tool()->curEffect; ++i) {
        crash = at("MainCanvas/Tool/CrashObject")->transform().position();
        host->step();
        took += host->engine().deltaTime();
    }
    ASSERT_TRUE(tool()->curEffect);
    GameObject* snips = tool()->curEffect.get();
    EXPECT_EQ(snips->name, "SimpleCutEffect");
    EXPECT_EQ(snips->parent(), nullptr);
    EXPECT_NEAR(snips->transform().position().x, crash.x, 0.001);
    EXPECT_NEAR(snips->transform().position().y, crash.y, 0.001);

    // Leftwards across the piece's width at 100 canvas units a second.
    std::vector<Vec2> path;
    took += runUntilDone(path);
    EXPECT_NEAR(took, w, 0.05);
    EXPECT_LE(largestStep(path), 100 / 60.0f + 0.01f);
    EXPECT_NEAR(path.back().x, startX - w * 100, 1);
    EXPECT_FALSE(tool()->curEffect);
    EXPECT_EQ(state("MainCanvas/Tool"), "none");
    EXPECT_FALSE(animator()->enabled());
    expectHome();
    EXPECT_EQ(zone()->HairGrade, 1);
}

TEST_F(SimpleTool, ScissorsAtTheShortestGradeMoveAcrossAndLeaveTheHair) {
    open("Guides/SimpleScissors", 0);
    Vec2 before = rect().anchoredPosition;
    tool()->runAction(piece(0));
    EXPECT_EQ(zone()->HairGrade, 0);
    float w = hair(0)->getSize().x;
    EXPECT_NEAR(rect().anchoredPosition.x, before.x + w * 50, 0.5);  // no end marker, no b
    EXPECT_NEAR(rect().anchoredPosition.y, before.y, 0.5);
    EXPECT_EQ(state("Zone/G0"), "idle");
    run(0.15f);
    ASSERT_TRUE(tool()->curEffect);
    EXPECT_EQ(tool()->curEffect->name, "SimpleCutEffectShort");
    std::vector<Vec2> path;
    runUntilDone(path);
    EXPECT_NEAR(path.back().x, before.x - w * 50, 1);
    expectHome();
    EXPECT_EQ(zone()->HairGrade, 0);
}

TEST_F(SimpleTool, ScissorsOnAPieceWithoutAZoneStayPutWithTheContactPointHidden) {
    open("Guides/SimpleScissors", 2);
    Vec2 before = rect().anchoredPosition;
    tool()->runAction(at("Loose"));
    run(1);
    EXPECT_FALSE(crashShows());
    EXPECT_EQ(rect().anchoredPosition, before);
    EXPECT_EQ(zone()->HairGrade, 2);
    EXPECT_FALSE(tool()->curEffect);
}

TEST_F(SimpleTool, GrowthGrowsAGradeOrAtTheLastOneOnlyMovesDownByThePiecesHeight) {
    struct Case {
        int startGrade, endGrade;
        bool grows;
    };
    for (const Case& k : {Case{1, 2, true}, Case{2, 2, false}}) {
        SCOPED_TRACE(k.startGrade);
        open("Guides/SimpleGrowth", k.startGrade);
        tool()->runAction(piece(k.startGrade));
        EXPECT_EQ(zone()->HairGrade, k.endGrade);
        EXPECT_EQ(state("Zone/G2"), k.grows ? "show" : "idle");
        EXPECT_EQ(state("Zone/G1"), k.grows ? "hide" : "idle");
        EXPECT_EQ(state("MainCanvas/Tool"), "run");
        // Beside the (new) grade's piece: half its width and half the tool's to the right.
        Vec2 size = hair(2)->getSize();
        ASSERT_NEAR(size.y, 2.56f, 0.01f);
        Vec3 g = at("Zone/G2")->transform().position();
        Vec3 p = at("MainCanvas/Tool")->transform().position();
        EXPECT_NEAR(p.x, g.x + size.x * 0.5f + 1.1f, 0.01);
        EXPECT_NEAR(p.y, g.y, 0.01);
        // Its sparkles ride on the tool.
        ASSERT_TRUE(tool()->curEffect);
        EXPECT_EQ(tool()->curEffect->parent(), at("MainCanvas/Tool"));

        Vec2 start = rect().anchoredPosition;
        std::vector<Vec2> path;
        float took = runUntilDone(path);
        EXPECT_NEAR(took, 1, 0.1);  // speed 100 × height when the height is above 1
        EXPECT_NEAR(path.back().y, start.y - size.y * 100, 1);
        EXPECT_NEAR(path.back().x, start.x, 0.01);
        EXPECT_FALSE(tool()->curEffect);
        expectHome();
        EXPECT_EQ(zone()->HairGrade, k.endGrade);
    }
}

TEST_F(SimpleTool, GrowthOnAPieceWithoutAZoneShowsItsEffectAndFinishesNextFrame) {
    open("Guides/SimpleGrowth", 1);
    Vec2 before = rect().anchoredPosition;
    tool()->runAction(at("Loose"));
    EXPECT_TRUE(tool()->curEffect);
    EXPECT_EQ(rect().anchoredPosition, before);
    host->step(2);
    EXPECT_TRUE(crashShows());
    EXPECT_FALSE(tool()->curEffect);
    EXPECT_EQ(zone()->HairGrade, 1);
}

TEST_F(SimpleTool, AnUnknownToolEndsAtOnce) {
    open("Guides/SimpleScissors", 2);
    tool()->ObjectName = "Comb";
    tool()->runAction(piece(2));
    EXPECT_TRUE(crashShows());
    EXPECT_EQ(state("MainCanvas/Tool"), "none");
    EXPECT_EQ(zone()->HairGrade, 2);
    // Action messages go to the manager.
    tool()->setActionInfo("func/snip");
    EXPECT_EQ(manager()->calls, (std::vector<std::string>{"func/snip"}));
}

}  // namespace
}  // namespace quorvel::testing
