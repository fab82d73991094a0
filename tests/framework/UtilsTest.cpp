// String splitting, child lookup, shuffles, cached waits, touch queries and hit searches.
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "framework/PelaAPI/InputAPI.h"
#include "framework/PelaAPI/WaitAPI.h"
#include "framework/UtilsScript.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/ScopedEnv.h"

#include <cmath>
#include <cstdlib>

using namespace quorvel;
using namespace quorvel::testing;
using PelaAPI::InputAPI;
using PelaAPI::WaitAPI;

namespace {

// Each character of the separator string splits on its own, so "/|" cuts "a/b|c" in three. There
// is one piece more than there are separators: "|a||b|" has four and gives five pieces, and an
// empty text gives one empty piece.
TEST(UtilsScriptTest, SplitKeepsEmptyPieces) {
    struct Case {
        const char* msg;
        const char* sep;
        std::vector<std::string> out;
    };
    const Case cases[] = {
        {"|a||b|", "|", {"", "a", "", "b", ""}},
        {"whole", "|", {"whole"}},
        {"", "|", {""}},
        {"a/b|c", "/|", {"a", "b", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UtilsScript::getSplit(c.msg, c.sep), c.out) << c.msg;
}

TEST(UtilsScriptTest, ShufflesKeepTheElements) {
    std::vector<int> empty, one{5}, many{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(UtilsScript::ShuffleArray(empty).empty());
    EXPECT_EQ(UtilsScript::ShuffleArray(one), std::vector<int>{5});
    // A fixed seed makes the order repeatable. Without it the shuffle could now and then return
    // the original order, and the check that something moved would fail by chance.
    UtilsScript::seed(3);
    auto copy = many;
    UtilsScript::ShuffleList(many);
    EXPECT_NE(many, copy);
    // Sorting undoes the shuffle; as the list began in ascending order, equality shows that
    // nothing was lost or doubled.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, copy);
}

TEST(UtilsScriptTest, DatesAreShownInTheLocalTimeOfTheZone) {
    struct Case {
        const char* tz;  // east of UTC is a negative offset in these strings
        const char* epoch;
        const char* later;  // an hour and a half on
    };
    // The epoch is midnight UTC, so "XST-9", nine hours ahead, shows 09:00 and "YST+5", five hours
    // behind, shows 19:00 on the day before.
    for (Case c : {Case{"UTC0", "01/01/70 00:00:00", "01/01/70 01:30:00"},
                   Case{"XST-9", "01/01/70 09:00:00", "01/01/70 10:30:00"},
                   Case{"YST+5", "12/31/69 19:00:00", "12/31/69 20:30:00"}}) {
        {
            // The inner block puts TZ back at its end, and the tzset() after it then reads the
            // restored value. Inside the block, tzset() makes the C library take up the new zone
            // before the dates are formatted.
            ScopedEnv zone("TZ", c.tz);
            ::tzset();
            EXPECT_EQ(UtilsScript::GetMilliSecondsToDate(0), c.epoch) << c.tz;
            EXPECT_EQ(UtilsScript::GetMilliSecondsToDate(90 * 60 * 1000.0), c.later) << c.tz;
        }
        ::tzset();  // the zone the later tests started with
    }
    // Guards the unit: a count in seconds would be a thousand times smaller and fail.
    EXPECT_GT(UtilsScript::GetCurrentMilliSeconds(), 1.7e12);
}

TEST(WaitAPITest, TimedWaitsAreCachedByExactLength) {
    // The cache is shared by the whole process and may already hold waits from other tests, so
    // only its growth is checked, not its size.
    const size_t before = WaitAPI::cachedCount();
    auto a = WaitAPI::Seconds(0.375f);
    EXPECT_EQ(a, WaitAPI::Seconds(0.375f));  // asked again: the same object, none added
    EXPECT_EQ(WaitAPI::cachedCount(), before + 1);
    // This is the very next float after 0.375, the smallest difference a length can have, and it
    // still gets an entry of its own.
    auto next = WaitAPI::Seconds(std::nextafter(0.375f, 1.0f));  // no tolerance
    EXPECT_NE(a, next);
    EXPECT_EQ(WaitAPI::cachedCount(), before + 2);
    EXPECT_FLOAT_EQ(a->seconds, 0.375f);
    EXPECT_NE(WaitAPI::Seconds(0.10001f), WaitAPI::Seconds(0.10002f));
    // The frame waits are made before first use.
    EXPECT_NE(WaitAPI::EndOfFrame, nullptr);
    EXPECT_NE(WaitAPI::AfterPhysicsStep, nullptr);
}

using UtilsWorldTest = FrameworkTest;

// Two objects are called "Target": one directly under Root, one a level deeper under A. A was
// attached first, so its branch is searched to the bottom first and the deeper one wins, even
// though A is switched off. The search also looks at the starting object itself.
TEST_F(UtilsWorldTest, FindChildObjectSearchesDepthFirstIncludingInactive) {
    GameObject* root = engine().createObject("Root");
    GameObject* a = engine().createObject("A");
    GameObject* deep = engine().createObject("Target");
    GameObject* b = engine().createObject("Target");
    a->transform().setParent(&root->transform());
    deep->transform().setParent(&a->transform());
    b->transform().setParent(&root->transform());
    a->setActive(false);
    EXPECT_EQ(UtilsScript::findChildObject(root, "Target"), deep);
    EXPECT_EQ(UtilsScript::findChildObject(root, "Root"), root);
    EXPECT_EQ(UtilsScript::findChildObject(root, "Nobody"), nullptr);
}

TEST_F(UtilsWorldTest, TouchPhasesFollowThePointer) {
    host->step();
    EXPECT_EQ(InputAPI::GetCurrentInputType(0), InputType::None);
    host->pointerDown({100, 200});
    host->step();
    EXPECT_TRUE(InputAPI::CheckInputBegin(0));
    // There is one pointer, at index 0, and index 1 reports no touch. The position does not depend
    // on the index: asking for 3 still gives the pointer's place.
    EXPECT_FALSE(InputAPI::CheckInputBegin(1));
    EXPECT_EQ(InputAPI::GetInputPos(3), (Vec2{100, 200}));
    // A step with no new event turns Began into Stationary. Each phase is read after its own step,
    // since Began, Moved and Ended describe only the latest one.
    host->step();
    EXPECT_EQ(InputAPI::GetCurrentInputType(0), InputType::Stationary);
    host->pointerMove({120, 200});
    host->step();
    EXPECT_EQ(InputAPI::GetCurrentInputType(0), InputType::Moved);
    host->pointerUp({120, 200});
    host->step();
    EXPECT_EQ(InputAPI::GetCurrentInputType(0), InputType::Ended);
    host->step();
    EXPECT_EQ(InputAPI::GetCurrentInputType(0), InputType::None);
    // Holds with no touch at all, so a true answer here does not prove that a touch was
    // interrupted.
    EXPECT_TRUE(InputAPI::CheckInputCancel(0));
}

TEST_F(UtilsWorldTest, HitSearchesFilterByTagComponentAndLayer) {
    GameObject* cam = engine().createObject("Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>()->orthographicSize = 4.8f;  // 640 × 960 screen: 100 px per unit
    GameObject* low = engine().createObject("Low");
    low->addComponent<BoxCollider2D>();
    GameObject* tagged = engine().createObject("Tagged");
    tagged->tag = "Pos";
    // Layer 8 is the one the search below accepts as "Hair" and refuses as "UI".
    tagged->layer = 8;
    tagged->addComponent<BoxCollider2D>();
    tagged->addComponent<UtilsScript>();
    // The middle of the 640 x 960 screen. Neither box is moved from where it was created, so both
    // lie under this point and only the filters tell them apart.
    Vec2 centre{320, 480};
    EXPECT_EQ(&InputAPI::SearchHitWithVec2(centre).collider->gameObject(), low);
    EXPECT_EQ(&InputAPI::SearchHitWithVec2(centre, "Pos").collider->gameObject(), tagged);
    EXPECT_FALSE(InputAPI::SearchHitWithVec2(centre, "None"));
    EXPECT_EQ(&InputAPI::SearchHitWithVec2_IncludingComponent<UtilsScript>(centre, "Hair")
                   .collider->gameObject(),
              tagged);
    EXPECT_FALSE(InputAPI::SearchHitWithVec2_IncludingComponent<UtilsScript>(centre, "UI"));
    // 60 pixels at 100 per unit is 0.6 units to the side, enough to miss both.
    EXPECT_FALSE(InputAPI::SearchHitWithVec2({320 + 60, 480}));  // 0.6 units off the boxes
}

}  // namespace
