// The helpers on UI controls: a slider that jumps to the touch, and the language list.
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "framework/LocaleDropdown.h"
#include "framework/SliderClicker.h"
#include "tests/screenfit/ScreenFitFixture.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using SliderClickerTest = ScreenFitTest;
using LocaleDropdownTest = ScreenFitTest;

// An overlay canvas without a scaler: one canvas unit per pixel, origin at the screen centre
// (320, 480). The slider is 400 units wide; the clicker's area covers it and more.
const char* kSliderScene =
    R"({ "name": "Canvas", "rect": {}, "components": [ { "type": "Canvas" } ],
    "children": [
      { "name": "Slider", "rect": { "sizeDelta": [400, 40] },
        "components": [ { "type": "Image" }, { "type": "Slider", "minValue": 0, "maxValue": 10 } ] },
      { "name": "Track", "rect": { "sizeDelta": [600, 300] },
        "components": [ { "type": "Image", "color": [1, 1, 1, 0] },
                        { "type": "SliderClicker", "Slider": "Canvas/Slider" } ] } ] })";

TEST_F(SliderClickerTest, ATouchAnywhereOnItMovesTheSliderToThatPointWithoutADrag) {
    ASSERT_TRUE(load(kSliderScene));
    auto* slider = find<Slider>("Slider");
    ASSERT_NE(slider, nullptr);
    std::vector<float> changes;
    slider->listeners.push_back([&](float v) { changes.push_back(v); });

    // 100 px right of the centre and 120 px above the slider itself.
    host->pointerDown({420, 600});
    host->step();
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
    EXPECT_EQ(changes.size(), 1u);
    host->pointerUp({420, 600});
    host->step();

    // Beyond the slider's ends the value stops at its range.
    host->tap({30, 480});
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

const char* kDropdownScene =
    R"({ "name": "Canvas", "rect": {}, "components": [ { "type": "Canvas" } ],
    "children": [
      { "name": "Language", "rect": { "sizeDelta": [400, 80] },
        "components": [ { "type": "Image" }, { "type": "Dropdown", "captionText": "./Label" },
                        { "type": "LocaleDropdown", "dropdown": ".", "textLabel": "./Label" } ],
        "children": [ { "name": "Label", "rect": {}, "components": [ { "type": "Text" } ] } ] } ] })";

TEST_F(LocaleDropdownTest, ShowsTheSelectedLanguageAndAPickSwitchesTheGamesLanguage) {
    Localization& loc = Localization::instance();
    ASSERT_EQ(loc.availableLocales().size(), 12u);
    loc.selectLocale(2);
    ASSERT_TRUE(load(kDropdownScene));
    auto* dropdown = find<Dropdown>("Language");
    ASSERT_EQ(dropdown->options.size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(dropdown->options[i], loc.availableLocales()[i].name);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(find<Text>("Label")->text, loc.availableLocales()[2].name);
    EXPECT_EQ(loc.selectedIndex(), 2);

    // Pick the first row of the open list.
    dropdown->show();
    ASSERT_NE(dropdown->list(), nullptr);
    dropdown->list()->transform().getChild(0)->gameObject().getComponent<Button>()->click();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(loc.selectedIndex(), 0);
    EXPECT_EQ(loc.getString("Quorvel", "dye"), "먼저 색을 골라 주세요!");
}

}  // namespace
