// The UI event system: which object a pointer reaches, the drag threshold, and where the
// release goes.
#include "tests/ui/UiFixture.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using Log = std::vector<std::string>;

// The World canvas refers to this camera by its name. A std::string, so that the scenes below can
// be joined to it with +.
const std::string kCamera = R"({ "name": "Camera", "tag": "MainCamera",
    "transform": { "position": [0, 0, -10] },
    "components": [ { "type": "Camera", "orthographicSize": 4.8 } ] })";

// A scene in which two or more objects compete for the screen centre, or a child and its parent
// do, with the name of the one that must win.
struct TopCase {
    const char* what;
    std::string objects;
    const char* receiver;  // the only object that may see the tap
};

// Shows the description in a failure instead of the bytes of the struct.
void PrintTo(const TopCase& c, std::ostream* os) {
    *os << c.what;
}

class TopMostTarget : public UiTest, public ::testing::WithParamInterface<TopCase> {};

// All probes write to one log, so comparing the whole log also fails if a second object receives
// anything.
TEST_P(TopMostTarget, OnlyTheTopMostHandlerSeesTheTap) {
    ASSERT_TRUE(load(GetParam().objects));
    host->tap(kCentre);
    // Made a std::string because two char pointers cannot be joined with +.
    std::string r = GetParam().receiver;
    EXPECT_EQ(uiLog(), (Log{r + ":down", r + ":up", r + ":click"}));
}

// The scenes are laid out so that a weaker rule would pick the wrong object. High comes first in
// the file, so order alone would choose Lower; the canvases with sorting order 9 must still lose
// to an overlay canvas and to a camera of depth 2. In the last three cases the hit passes through
// the upper image or climbs from a child to its parent.
INSTANTIATE_TEST_SUITE_P(
    Ui, TopMostTarget,
    ::testing::Values(
        TopCase{"the later sibling lies above",
                overlayCanvas("C", 0, probeImage("Lower") + "," + probeImage("Upper")), "Upper"},
        TopCase{"a higher sorting order lies above, whatever the hierarchy",
                overlayCanvas("High", 3, probeImage("Upper")) + "," +
                    overlayCanvas("Low", 1, probeImage("Lower")),
                "Upper"},
        TopCase{"an overlay canvas lies above a camera canvas of higher sorting order",
                kCamera + "," +
                    R"({ "name": "Overlay", "rect": {}, "components": [ { "type": "Canvas" } ],
                    "children": [ )" +
                    probeImage("Upper") + R"( ] },
                    { "name": "World", "rect": {}, "components": [ { "type": "Canvas",
                      "renderMode": "ScreenSpaceCamera", "worldCamera": "Camera",
                      "sortingOrder": 9 } ],
                    "children": [ )" +
                    probeImage("Lower", {0, 0}, {100, 100}) + " ] }",
                "Upper"},
        TopCase{"a camera of higher depth draws its canvas above",
                R"({ "name": "Front", "transform": { "position": [0, 0, -10] },
                    "components": [ { "type": "Camera", "orthographicSize": 4.8,
                                      "depth": 2 } ] },
                  { "name": "Back", "transform": { "position": [0, 0, -10] },
                    "components": [ { "type": "Camera", "orthographicSize": 4.8 } ] },
                  { "name": "FrontCanvas", "rect": {}, "components": [ { "type": "Canvas",
                      "renderMode": "ScreenSpaceCamera", "worldCamera": "Front" } ],
                    "children": [ )" +
                    probeImage("Upper") + R"( ] },
                  { "name": "BackCanvas", "rect": {}, "components": [ { "type": "Canvas",
                      "renderMode": "ScreenSpaceCamera", "worldCamera": "Back",
                      "sortingOrder": 9 } ],
                    "children": [ )" +
                    probeImage("Lower") + " ] }",
                "Upper"},
        TopCase{"a canvas group that does not block raycasts lets the pointer through",
                overlayCanvas("C", 0,
                              probeImage("Lower") + "," +
                                  probeImage("Upper", {0, 0}, {200, 200},
                                             R"(, { "type": "CanvasGroup",
                                                  "blocksRaycasts": false })")),
                "Lower"},
        TopCase{"an image that is no raycast target lets the pointer through",
                overlayCanvas("C", 0,
                              probeImage("Lower") + "," +
                                  R"({ "name": "Upper", "rect": { "sizeDelta": [200, 200] },
                           "components": [ { "type": "Image", "raycastTarget": false },
                                           { "type": "PointerProbe" } ] })"),
                "Lower"},
        TopCase{"a hit on a plain child goes to the handler above it",
                overlayCanvas("C", 0, R"({ "name": "Holder", "rect": {},
                    "components": [ { "type": "PointerProbe" } ],
                    "children": [ { "name": "Picture", "rect": { "sizeDelta": [200, 200] },
                                    "components": [ { "type": "Image" } ] } ] })"),
                "Holder"}),
    [](const auto& info) {
        // Test names allow no spaces or punctuation, so each such character becomes an underscore:
        // "the later sibling lies above" turns into the_later_sibling_lies_above. Two descriptions
        // must not become equal this way.
        std::string s;
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        for (const char* p = info.param.what; *p; ++p)
            s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return s;
    });

class EventSystemTest : public UiTest {
protected:
    // The bin's centre is at 320 + 250 = 570. Between the two lies a gap, x 420 to 520, where the
    // pointer is over nothing.
    void SetUp() override {
        UiTest::SetUp();
        // The tool at the centre (x 220..420), a bin to its right (x 520..620).
        ASSERT_TRUE(load(overlayCanvas(
            "C", 0, probeImage("Tool") + "," + probeImage("Bin", {250, 0}, {100, 200}))));
    }
};

// The first move is 9 pixels long and stays a tap; the second is 11 and starts a drag. The move
// that crosses the threshold is itself reported as a drag, right after beginDrag.
TEST_F(EventSystemTest, NinePixelsIsATapElevenBeginsADrag) {
    host->drag({{320, 480}, {329, 480}});
    EXPECT_EQ(uiLog(), (Log{"Tool:down", "Tool:up", "Tool:click"}));

    // The log keeps growing over the whole test, so the first gesture is removed before the
    // second.
    uiLog().clear();
    host->drag({{320, 480}, {331, 480}, {570, 480}});
    // A drag ends without a click. The release and endDrag go to the tool, and only then does the
    // object under the pointer get the drop.
    EXPECT_EQ(uiLog(), (Log{"Tool:down", "Tool:beginDrag", "Tool:drag 331", "Tool:drag 570",
                            "Tool:up", "Tool:endDrag", "Bin:drop"}));
}

TEST_F(EventSystemTest, ReleaseElsewhereGoesToThePressedObjectWithoutAClick) {
    host->pointerDown({320, 480});
    host->step();
    // The pointer jumps 250 pixels with no move event in between, so no drag begins and the bin
    // gets no drop. The click is left out because the release is not over the pressed object.
    host->pointerUp({570, 480});
    host->step();
    EXPECT_EQ(uiLog(), (Log{"Tool:down", "Tool:up"}));
}

// Four calls, but only one frame: the events wait until the step and are not merged, so both moves
// appear in the log. The first is 20 pixels long and starts the drag.
TEST_F(EventSystemTest, EventsOfOneFrameAreDispatchedInOrder) {
    host->pointerDown({320, 480});
    host->pointerMove({340, 480});
    host->pointerMove({350, 480});
    host->step();
    EXPECT_EQ(uiLog(), (Log{"Tool:down", "Tool:beginDrag", "Tool:drag 340", "Tool:drag 350"}));
    // Nothing has released the pointer yet, so the drag goes on after the frame.
    EXPECT_TRUE(EventSystem::current()->pointer().dragging);
}

TEST_F(EventSystemTest, PointerOverGameObjectFollowsThePointer) {
    EXPECT_FALSE(EventSystem::isPointerOverGameObject());  // no pointer seen yet
    host->pointerMove({300, 500});
    host->step();
    // The answer is checked only after a step, as pointer events are handled there.
    EXPECT_TRUE(EventSystem::isPointerOverGameObject());
    host->pointerMove({470, 480});  // the gap between tool and bin
    host->step();
    EXPECT_FALSE(EventSystem::isPointerOverGameObject());
    // The same place would hit the bin if it were active, so this shows that inactive objects are
    // passed over.
    find("Bin")->setActive(false);
    host->pointerMove({570, 480});
    host->step();
    EXPECT_FALSE(EventSystem::isPointerOverGameObject());
    EXPECT_TRUE(uiLog().empty());  // hovering sends nothing
}

}  // namespace
