// Toasts: the localised message a frame after the request, two seconds of real time on a dark
// panel at the bottom centre; one at a time, fading at the end, kept on the screen.
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toast.h"
#include "framework/ToastScript.h"
#include "tests/screenfit/ScreenFitFixture.h"

#include <algorithm>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using ToastTest = ScreenFitTest;

TEST_F(ToastTest, ShowToastShowsTheLocalisedTextAFrameLaterForTwoSeconds) {
    Localization::instance().selectLocale("fr");
    Toast& toast = Toast::current();
    ToastScript::Instance()->ShowToast("Quorvel", "dye");
    EXPECT_FALSE(toast.visible());
    host->step();
    ASSERT_TRUE(toast.visible());
    EXPECT_EQ(toast.text(), "Choisis d'abord une couleur !");
    EXPECT_FLOAT_EQ(toast.duration(), 2);
    EXPECT_EQ(toast.panelColor(), (Color{0, 0, 0, 150.0f / 255.0f}));
    EXPECT_EQ(toast.textColor(), Color::white());
    EXPECT_EQ(toast.position(), Toast::kBottomCentre);

    // Real time: a paused game does not hold the toast up.
    engine().setTimeScale(0);
    host->runSeconds(1.9f);
    EXPECT_TRUE(toast.visible());
    host->runSeconds(0.1f);
    EXPECT_FALSE(toast.visible());
}

TEST_F(ToastTest, ShowToastOfAMissingEntryShowsTheKey) {
    ToastScript::Instance()->ShowToast("Quorvel", "no-such-entry");
    host->step();
    EXPECT_EQ(Toast::current().text(), "no-such-entry");
}

TEST_F(ToastTest, ANewToastReplacesTheOldOneAndEachFadesOutAtItsEnd) {
    Toast& toast = Toast::current();
    toast.show("first", 2, Color::black(), Color::white(), Toast::kBottomCentre);
    toast.advance(1.5f);
    toast.show("second", 1, Color::black(), Color::white(), {0.5f, 0.5f});
    EXPECT_EQ(toast.text(), "second");
    EXPECT_FLOAT_EQ(toast.remaining(), 1);
    EXPECT_FLOAT_EQ(toast.opacity(), 1);
    toast.advance(1 - Toast::kFadeSeconds / 2);
    EXPECT_NEAR(toast.opacity(), 0.5f, 1e-4f);
    toast.advance(Toast::kFadeSeconds / 2);
    EXPECT_FALSE(toast.visible());
    EXPECT_FLOAT_EQ(toast.opacity(), 0);

    // A toast shorter than the fade starts fading at once.
    toast.show("short", 0.2f, Color::black(), Color::white(), Toast::kBottomCentre);
    EXPECT_FLOAT_EQ(toast.opacity(), 1);
    toast.advance(0.1f);
    EXPECT_NEAR(toast.opacity(), 0.5f, 1e-4f);
}

TEST_F(ToastTest, ThePanelIsCentredOnItsPointAndKeptOnTheScreen) {
    const Vec2 screen{640, 960};
    const float px = Toast::textPixelsFor(screen);
    const Vec2 text{300, px};
    Toast::Layout bottom = Toast::layout(screen, Toast::kBottomCentre, text, px);
    EXPECT_NEAR(bottom.panelMin.x + bottom.panelSize.x / 2, 320, 0.01f);
    EXPECT_NEAR(bottom.panelMin.y + bottom.panelSize.y / 2, 0.12f * 960, 0.01f);
    EXPECT_GT(bottom.panelSize.x, text.x);
    EXPECT_GT(bottom.panelSize.y, text.y);
    // The text sits in the middle of its panel.
    EXPECT_NEAR(bottom.textMin.x - bottom.panelMin.x,
                bottom.panelMin.x + bottom.panelSize.x - (bottom.textMin.x + text.x), 0.01f);

    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 1}, Vec2{1, 0}, Vec2{-3, 7}}) {
        Toast::Layout l = Toast::layout(screen, corner, text, px);
        EXPECT_GE(l.panelMin.x, 0);
        EXPECT_GE(l.panelMin.y, 0);
        EXPECT_LE(l.panelMin.x + l.panelSize.x, screen.x + 0.01f);
        EXPECT_LE(l.panelMin.y + l.panelSize.y, screen.y + 0.01f);
    }
    // A text wider than the screen never makes the panel wider than it.
    Toast::Layout wide = Toast::layout(screen, Toast::kBottomCentre, {2000, px}, px);
    EXPECT_LE(wide.panelSize.x, screen.x);
    // Bigger screens read bigger text.
    EXPECT_GT(Toast::textPixelsFor({1080, 1920}), px);
}

// Drawn last: over a red overlay canvas of a high sorting order, the black panel at alpha
// 150/255 darkens the red, and the white text shows on it.
TEST(ToastDrawing, ThePanelAndTextLieAboveEverythingAtTheBottomCentre) {
    Registry registry;
    registerEngineTypes(registry);
    HeadlessHost::Config c;
    c.screenSize = {320, 480};
    c.draw = true;
    HeadlessHost host(registry, c);
    Engine& engine = host.engine();
    Toast& toast = installToast(engine);

    GameObject* canvasObj = engine.createObject("Canvas", true);
    canvasObj->addComponent<Canvas>()->sortingOrder = 100;
    GameObject* red = engine.createObject("Red", true);
    red->transform().setParent(&canvasObj->transform(), false);
    auto* rt = dynamic_cast<RectTransform*>(&red->transform());
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    red->addComponent<Image>()->color = {1, 0, 0, 1};

    toast.show("Pick a colour first!", 2, ToastScript::kPanelColor, Color::white(),
               Toast::kBottomCentre);
    host.step();
    ASSERT_NE(toast.renderSystem(), nullptr);

    const int cx = 160, cy = 480 - int(0.12f * 480);  // pixel rows count from the top
    const float shaded = 1 - 150.0f / 255.0f;         // red under the panel
    auto isPanel = [&](Color p) { return std::abs(p.r - shaded) < 0.03f && p.g < 0.03f; };
    auto isRed = [](Color p) { return p.r > 0.97f && p.g < 0.03f && p.b < 0.03f; };
    EXPECT_TRUE(isRed(host.pixel(cx, 20)));
    int panelRows = 0, textPixels = 0;
    int top = cy, bottom = cy;
    for (int y = cy - 60; y <= cy + 60; ++y)
        for (int x = cx - 60; x <= cx + 60; ++x) {
            Color p = host.pixel(x, y);
            if (p.g > 0.6f && p.b > 0.6f) ++textPixels;
            if (x == cx && isPanel(p)) {
                ++panelRows;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    EXPECT_GT(panelRows, 4);
    EXPECT_GT(textPixels, 20);
    // Centred on its point: the panel row runs as far left as right.
    int row = top + 2, left = cx, right = cx;
    while (left > 0 && !isRed(host.pixel(left - 1, row)))
        --left;
    while (right < 319 && !isRed(host.pixel(right + 1, row)))
        ++right;
    EXPECT_NEAR(cx - left, right - cx, 2);
    EXPECT_NEAR((top + bottom) / 2, cy, 3);

    host.runSeconds(2);
    EXPECT_FALSE(toast.visible());
    EXPECT_TRUE(isRed(host.pixel(cx, cy)));
    EXPECT_TRUE(isRed(host.pixel(cx, top + 2)));
}

}  // namespace
