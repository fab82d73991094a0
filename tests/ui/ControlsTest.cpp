// Buttons, sliders and drop-down lists driven by taps and drags, and their bindings read from
// scene files.
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "tests/ui/UiFixture.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using Calls = std::vector<std::string>;

// Comes first in the scenes that use it, which makes the canvas the second root object. The error
// paths expected below depend on that order.
const char* kReceiver = R"({ "name": "Receiver", "components": [ { "type": "Receiver" } ] })";

// The fields are pasted directly after the Button's type, so a non-empty argument has to begin
// with a comma. The Image's colour channels differ, so a tint applied to the wrong one would show.
std::string buttonScene(const std::string& buttonFields) {
    return std::string(kReceiver) + "," +
           overlayCanvas("C", 0,
                         R"({ "name": "Button", "rect": { "sizeDelta": [200, 200] },
                "components": [ { "type": "Image", "color": [1, 0.5, 0.25, 1] },
                                { "type": "Button" )" +
                             buttonFields + " } ] }");
}

// The two bindings and the code listener write to one log, which makes their relative order
// visible. Press and release are stepped separately, so each state can be checked.
TEST_F(UiTest, ButtonTapRunsItsBindingsInOrderThenItsListeners) {
    ASSERT_TRUE(load(buttonScene(R"(, "onClick": [
        { "target": "Receiver", "method": "pick", "int": 3 },
        { "target": "Receiver", "method": "hello" } ])")));
    auto* receiver = find<Receiver>("Receiver");
    find<Button>("Button")->listeners.push_back([receiver] { receiver->calls.push_back("code"); });

    host->pointerDown(kCentre);
    host->step();
    auto* image = find<Image>("Button");
    EXPECT_TRUE(receiver->calls.empty());  // a press alone does not click
    // The tint multiplies the image's own colour instead of replacing it, so green starts from
    // 0.5. Alpha is left at 1.
    EXPECT_FLOAT_EQ(image->color.g, 0.5f * Selectable::kPressedTint);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_FLOAT_EQ(image->transform().localScale().x, Selectable::kPressedScale);

    host->pointerUp(kCentre);
    host->step();
    // The integer from the scene file arrives as the method's argument, and the listener added in
    // code comes after both bindings.
    EXPECT_EQ(receiver->calls, (Calls{"pick 3", "hello", "code"}));
    // The release must bring back the exact original colour and scale, or repeated presses would
    // darken and resize the button step by step.
    EXPECT_EQ(image->color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(image->transform().localScale().x, 1);
}

// The scale is read while the pointer is still down, since after the release it would be 1 for a
// working button as well.
TEST_F(UiTest, ButtonThatIsNotInteractableNeitherClicksNorLooksPressed) {
    ASSERT_TRUE(load(buttonScene(R"(, "interactable": false,
        "onClick": [ { "target": "Receiver", "method": "hello" } ])")));
    host->pointerDown(kCentre);
    host->step();
    EXPECT_FLOAT_EQ(find<Image>("Button")->transform().localScale().x, 1);
    host->pointerUp(kCentre);
    host->step();
    EXPECT_TRUE(find<Receiver>("Receiver")->calls.empty());
}

// One faulty onClick entry and the place where the loader must report it. The text in what becomes
// part of the test's name, so it may hold only letters, digits and underscores.
struct BadBinding {
    const char* what;
    const char* binding;
    const char* path;  // JSON path of the error, below the onClick entry
};

// GoogleTest finds this function by the argument's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const BadBinding& c, std::ostream* os) {
    *os << c.what;
}

class RejectedBinding : public UiTest, public ::testing::WithParamInterface<BadBinding> {};

// Loading must fail and the error must lead to the exact key. Index 1 in objects is the canvas
// after the Receiver, and index 1 in components is the Button after the Image.
TEST_P(RejectedBinding, NamesTheFileAndTheJsonPath) {
    DataError error;
    EXPECT_FALSE(
        load(buttonScene(std::string(R"(, "onClick": [ )") + GetParam().binding + " ]"), error));
    std::string where = "scenes/Test.json: /objects/1/children/0/components/1/onClick/0";
    // rfind with position 0 tests for a prefix, so the file and path are fixed while the wording
    // after the colon stays free. For missing_method the expected prefix ends in
    // "/onClick/0/method: ".
    EXPECT_EQ(error.str().rfind(where + GetParam().path + ": ", 0), 0u) << error.str();
}

// The path names the key at fault: with two arguments it is the second one, and for "level", which
// needs a value that a button cannot supply, it is the method itself.
INSTANTIATE_TEST_SUITE_P(
    Ui, RejectedBinding,
    ::testing::Values(
        BadBinding{"missing_method", R"({ "target": "Receiver", "method": "jump" })", "/method"},
        BadBinding{"argument_of_the_wrong_kind",
                   R"({ "target": "Receiver", "method": "pick", "string": "3" })", "/string"},
        BadBinding{"value_method_without_argument_on_a_button",
                   R"({ "target": "Receiver", "method": "level" })", "/method"},
        BadBinding{"two_arguments",
                   R"({ "target": "Receiver", "method": "pick", "int": 1, "string": "x" })",
                   "/string"},
        BadBinding{"unknown_target", R"({ "target": "Nobody", "method": "hello" })", "/target"},
        BadBinding{"unknown_key", R"({ "target": "Receiver", "method": "hello", "arg": 1 })",
                   "/arg"}),
    [](const auto& info) { return std::string(info.param.what); });

class SliderTest : public UiTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up before load is used. If the ASSERT fails, GoogleTest
        // skips the test body, so the pointers below are not used while null.
        UiTest::SetUp();
        // 400 × 40 at the centre: x 120..520 on the screen.
        ASSERT_TRUE(load(std::string(kReceiver) + "," + overlayCanvas("C", 0, R"({
            "name": "Slider", "rect": { "sizeDelta": [400, 40] },
            "components": [ { "type": "Image" }, { "type": "Slider", "minValue": 0,
                "maxValue": 10, "value": 4, "fillRect": "./Fill", "handleRect": "./Handle",
                "onValueChanged": [ { "target": "Receiver", "method": "level" } ] } ],
            "children": [ { "name": "Fill", "rect": {}, "components": [ { "type": "Image" } ] },
                          { "name": "Handle", "rect": {}, "components": [ { "type": "Image" } ] } ]
            })")));
        slider = find<Slider>("Slider");
        receiver = find<Receiver>("Receiver");
    }
    Slider* slider = nullptr;
    Receiver* receiver = nullptr;
};

// The value is the pointer's share of the width times the range: x 220 gives (220 - 120) / 400 *
// 10 = 2.5, and x 420 gives 7.5. At x 600 the pointer is past the right edge at 520, so the value
// is held at 10.
TEST_F(SliderTest, FollowsThePointerAcrossItsRect) {
    std::vector<float> heard;
    slider->listeners.push_back([&heard](float v) { heard.push_back(v); });
    host->drag({{220, 480}, {420, 480}, {600, 480}});
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10}));
    // Scene bindings and code listeners must receive the same values in the same order.
    EXPECT_EQ(receiver->calls, (Calls{"level 2.500000", "level 7.500000", "level 10.000000"}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    // The fill grows by its right anchor and the handle moves by its anchors, so both follow the
    // normalized value, not the value from 0 to 10.
    EXPECT_FLOAT_EQ(find<RectTransform>("Fill")->anchorMax.x, 1);
    EXPECT_FLOAT_EQ(find<RectTransform>("Handle")->anchorMin.x, 1);

    slider->setValue(12);  // already at the top: clamped, no change, no call
    EXPECT_EQ(heard.size(), 3u);
}

// Starts from the loaded 4, which puts the handle at 4 / 10. The first tap changes the value to 3
// and is reported; the second rounds to the same 3 and must stay silent.
TEST_F(SliderTest, WholeNumbersRoundAndSettleOnlyOnChange) {
    EXPECT_FLOAT_EQ(find<RectTransform>("Handle")->anchorMin.x, 0.4f);  // the loaded value
    slider->wholeNumbers = true;
    host->tap({250, 480});  // 3.25 → 3
    host->tap({255, 480});  // 3.375 → 3 again
    EXPECT_EQ(receiver->calls, (Calls{"level 3.000000"}));
    EXPECT_FLOAT_EQ(slider->value(), 3);
}

class DropdownTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // 300 × 60 at the centre: its rows of 60 lie below y 450.
        ASSERT_TRUE(load(std::string(kReceiver) + "," + overlayCanvas("C", 0, R"({
            "name": "Dropdown", "rect": { "sizeDelta": [300, 60] },
            "components": [ { "type": "Image" }, { "type": "Dropdown",
                "options": ["Red", "Green", "Blue"], "value": 1, "captionText": "./Label",
                "onValueChanged": [ { "target": "Receiver", "method": "pick" } ] } ],
            "children": [ { "name": "Label", "rect": {}, "components": [ { "type": "Text" } ] } ]
            })")));
        dropdown = find<Dropdown>("Dropdown");
        caption = find<Text>("Label");
        // Picks are recorded here as well as by the scene's binding in the Receiver, so the tests
        // can compare both ways of listening.
        dropdown->listeners.push_back([this](int v) { heard.push_back(v); });
    }
    // Centre of row i in screen coordinates, where y grows upwards. Row 0 spans 390 to 450 and has
    // its centre at 420; row 2 has its centre at 450 - 120 - 30 = 300.
    static Vec2 row(int i) { return {320, 450 - 60 * i - 30.0f}; }
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> heard;
};

// A pick must close the list, change value and caption, and notify both listeners once. The list
// has one child per option.
TEST_F(DropdownTest, PickingARowChoosesItOnce) {
    EXPECT_EQ(caption->text, "Green");
    host->tap(kCentre);
    ASSERT_TRUE(dropdown->isExpanded());
    ASSERT_EQ(dropdown->list()->children().size(), 3u);

    host->tap(row(2));
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text, "Blue");
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_EQ(find<Receiver>("Receiver")->calls, (Calls{"pick 2"}));
    // Closing removes the list object from the scene instead of hiding it.
    EXPECT_EQ(find("Dropdown List"), nullptr);

    host->tap(kCentre);
    host->tap(row(2));  // the chosen one again: no change, no call
    EXPECT_EQ(heard.size(), 1u);
}

// The point lies outside both the control and its rows, so the tap may only close the list: the
// value stays 1 and nobody is notified.
TEST_F(DropdownTest, TapBesideTheListClosesItAndCatchesTheTap) {
    host->tap(kCentre);
    ASSERT_TRUE(dropdown->isExpanded());
    host->tap({600, 900});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_TRUE(heard.empty());
    // A frame passes before the pointer is tested, so that the closed list no longer counts.
    host->step();
    EXPECT_FALSE(EventSystem::isPointerOverGameObject());  // the blocker is gone too
}

}  // namespace
