// The customer reacts to what is done to her: in the real salon, each tool, a tap and the
// ending make a reaction play over her idle, with its voice, and fade back without a jump.

#include "character/CustomerReaction.h"
#include "character/EquipVisualComponent.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hair/HairMainScript.h"
#include "hair/HairManagerScript.h"
#include "hair/HeadbandScript.h"
#include "salon/MainGameScript.h"
#include "salon/ShampooPosScript.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"
#include "tools/BaseObjectScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace quorvel::testing {
namespace {

using GS = MainGameScript::GAMESTATE;

class CustomerReactionTest : public GameFixture {
public:  // the table of cases reaches the salon through the fixture
    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
    }
    void open(bool draw = false) {
        HeadlessHost::Config c;
        c.draw = draw;
        startHost(c);
        ASSERT_TRUE(openSalon(-1, 0.5f));  // past the opening and the hair's first bounce
    }
    MainGameScript* mgs() { return find<MainGameScript>("MainGameManager"); }
    CustomerReaction* her() { return comp<CustomerReaction>("pela"); }
    SkeletonAnimation* figure() { return comp<SkeletonAnimation>("pela"); }
    BaseObjectScript* tool(const std::string& name) {
        return comp<BaseObjectScript>("MainCanvas/KitTable1/" + name);
    }
    HairManagerScript* zone(const char* name) {
        GameObject* hair = mgs()->curHairObject.get();
        Transform* t = hair ? hair->transform().find(name) : nullptr;
        return t ? t->gameObject().getComponent<HairManagerScript>() : nullptr;
    }
    GameObject* piece(const char* z) { return zone(z)->pieceAt(zone(z)->HairGrade); }
    void toStyling() {
        mgs()->OnKitNextButton();
        host->runSeconds(1.2f);
        played();
    }
    bool heard(const std::string& clip) {
        auto p = played();
        return std::find(p.begin(), p.end(), clip) != p.end();
    }
    // The screen rectangle (SDL pixels) around her eyes and mouth.
    struct Rect {
        int x0, y0, x1, y1;
    };
    Rect face() {
        std::vector<SkeletonAnimation::Quad> quads;
        figure()->collectQuads(quads);
        Affine2 toScreen = Camera::main()->worldToSdlScreen();
        Rect r{100000, 100000, -100000, -100000};
        const auto& slots = figure()->skeleton()->slots();
        for (const auto& q : quads) {
            const std::string& n = slots[size_t(q.slot)].data->name;
            if (n != "eye_l" && n != "eye_r" && n != "mouth") continue;
            for (Vec2 c : q.corners) {
                Vec2 s = toScreen.apply(c);
                r = {std::min(r.x0, int(s.x)), std::min(r.y0, int(s.y)), std::max(r.x1, int(s.x)),
                     std::max(r.y1, int(s.y))};
            }
        }
        return r;
    }
    std::vector<Color> pixels(Rect r) {
        std::vector<Color> out;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                out.push_back(host->pixel(x, y));
        return out;
    }
};

// The cut used to leave her face as it was, pixel for pixel: now she looks surprised.
TEST_F(CustomerReactionTest, TheFaceDuringACutDiffersFromARunWithoutIt) {
    std::vector<Color> faces[2];
    Rect r{};
    for (int cut = 0; cut < 2; ++cut) {
        SCOPED_TRACE(cut ? "with a cut" : "without");
        open(true);
        toStyling();
        if (cut == 0) r = face();
        ASSERT_LT(r.x0, r.x1);
        if (cut) tool("Scissors")->runAction(piece("Front"));
        host->runSeconds(0.35f);
        faces[cut] = pixels(r);
        if (const char* out = std::getenv("QUORVEL_REACTION_LOOK")) {
            EXPECT_TRUE(shotSaved(*host, std::string(out) + (cut ? "-cut.png" : "-still.png")));
        }
    }
    int differ = 0;
    for (size_t i = 0; i < faces[0].size(); ++i) {
        const Color a = faces[0][i], b = faces[1][i];
        differ += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.1f;
    }
    EXPECT_GT(differ, int(faces[0].size() / 20)) << "of " << faces[0].size() << " face pixels";
}

// Every moment the child makes happen has its reaction, with its own voice.
TEST_F(CustomerReactionTest, EachMomentHasItsReaction) {
    struct Case {
        const char* what;
        const char* reaction;
        std::function<void(CustomerReactionTest&)> act;
    };
    auto wash = [](GS state) {
        return [state](CustomerReactionTest& t) {
            t.mgs()->gameState = state;
            GameObject* spot = t.mgs()->ShampooPos->children()[0].get();
            spot->getComponent<ShampooPosScript>()->addHP(100);
        };
    };
    const Case cases[] = {
        {"shampoo", "relax", wash(GS::SHAMPOO)},
        {"shower", "giggle", wash(GS::SHOWER)},
        {"dryer", "squint", wash(GS::DRYER)},
        {"cut", "surprise",
         [](CustomerReactionTest& t) {
             t.toStyling();
             t.tool("Scissors")->runAction(t.piece("Front"));
         }},
        {"growth", "delight",
         [](CustomerReactionTest& t) {
             t.toStyling();
             t.tool("Growth")->runAction(t.piece("Back"));
         }},
        {"straightener", "delight",
         [](CustomerReactionTest& t) {
             t.toStyling();
             t.tool("Straightener")->runAction(t.piece("Front"));
             t.host->stepUntil([&] { return !t.tool("Straightener")->isActing(); }, 600);
         }},
        {"headband", "delight",
         [](CustomerReactionTest& t) {
             t.toStyling();
             comp<HeadbandScript>("MainCanvas/HeadbandPopup")->selectItem(0);
         }},
        {"ending", "mirror",
         [](CustomerReactionTest& t) {
             t.toStyling();
             t.mgs()->OnKitNextButton();
             t.host->runSeconds(1);
             t.mgs()->btnEnding();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char* look = std::getenv("QUORVEL_REACTION_LOOK");
        open(look != nullptr);
        c.act(*this);
        host->step();
        if (look) {
            host->runSeconds(0.6f);
            EXPECT_TRUE(shotSaved(*host, std::string(look) + "-" + c.what + ".png"));
        }
        EXPECT_EQ(her()->playing(), c.reaction);
        EXPECT_TRUE(heard(std::string("voice_") + c.reaction));
        // Over the idle, not instead of it.
        ASSERT_TRUE(figure()->state()->current(0));
        EXPECT_NE(figure()->state()->current(0)->name().rfind("react_", 0), 0u);
    }
}

// A reaction blends in and out: no bone jumps between frames, and when it is over she is
// back in her idle pose exactly. A tool rubbing on does not restart it every step.
TEST_F(CustomerReactionTest, AReactionGlidesInAndOutOverTheIdle) {
    for (const char* name : {"relax", "giggle", "squint", "surprise", "delight", "mirror"}) {
        SCOPED_TRACE(name);
        open();
        Skeleton& sk = *figure()->skeleton();
        auto pose = [&] {
            std::vector<float> v;
            for (const auto& b : sk.bones())
                v.insert(v.end(), {b.rotation, b.x, b.y, b.scaleX * 100, b.scaleY * 100});
            return v;
        };
        her()->react(name);
        std::vector<float> last = pose();
        float worst = 0;
        int frames = 0;
        while (!her()->playing().empty() && frames < 400) {
            if (frames % 10 == 5 && frames < 150) her()->react(name);  // rubbing on
            host->step();
            std::vector<float> now = pose();
            for (size_t i = 0; i < now.size(); ++i)
                worst = std::max(worst, std::fabs(now[i] - last[i]));
            last = now;
            ++frames;
        }
        EXPECT_LT(frames, 400) << "it ends";
        EXPECT_GT(frames, std::string(name) == "relax" ? 150 : 30)
            << "rubbing on keeps a washing reaction going";
        EXPECT_LT(worst, 20.0f) << "degrees, pixels or percent of scale in one frame";
        // Back to the idle alone: the same pose as a figure that never reacted.
        EXPECT_FALSE(figure()->state()->current(her()->track));
    }
}

// A tap on her makes her giggle; a tap on a tool over her, or while a popup holds the game,
// does not.
TEST_F(CustomerReactionTest, ATapOnHerMakesHerGiggle) {
    open();
    Camera* cam = Camera::main();
    Vec3 head = figure()->gameObject().transform().position() + Vec3{0, 5.0f, 0};
    Vec3 s = cam->worldToScreenPoint(head);
    ASSERT_TRUE(her()->figureAt({s.x, s.y}));
    EXPECT_FALSE(her()->figureAt({2, 2})) << "a corner of the screen is not her";
    host->tap({s.x, s.y});
    EXPECT_EQ(her()->playing(), "giggle");
    EXPECT_TRUE(heard("voice_giggle"));
    host->runSeconds(3);
    ASSERT_TRUE(her()->playing().empty());
    // The shampoo on its table is over the UI: no giggle.
    GameObject* shampoo = at("MainCanvas/KitTable0/Shampoo");
    Vec3 t = cam->worldToScreenPoint(shampoo->transform().position());
    host->tap({t.x, t.y});
    EXPECT_TRUE(her()->playing().empty());
    // With the leave-the-salon popup open the game stands still.
    mgs()->onBackButton();
    host->step();
    host->tap({s.x, s.y});
    EXPECT_TRUE(her()->playing().empty());
}

}  // namespace
}  // namespace quorvel::testing
