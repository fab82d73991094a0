// UI drawing: camera canvases with the canvas scaler, overlay canvases, images.
#include "RenderFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

TEST_F(RenderTest, HundredCanvasUnitsCoverOneWorldUnitOnEveryScreenShape) {
    struct Case {
        Vec2 screen;
        float match;
        float orthographicSize;  // what keeps 100 canvas units on one world unit
    };
    // On the reference screen the scale is 1 either way. A narrower screen matched on height
    // keeps the scale 1; matched on width the scale is 1080 / 1280 and the camera must show
    // more world: 9.6 × 1280 / 1080.
    const Case cases[] = {
        {{1280, 1920}, 0, 9.6f},
        {{1080, 1920}, 1, 9.6f},
        {{1080, 1920}, 0, 9.6f * 1280 / 1080},
        {{1440, 1920}, 1, 9.6f},
    };
    for (const Case& c : cases) {
        start(c.screen);
        Camera* cam = camera(c.orthographicSize, kBlue);
        Canvas* cv = canvas(Canvas::RenderMode::ScreenSpaceCamera, 0, cam);
        auto* scaler = cv->gameObject().addComponent<CanvasScaler>();
        scaler->referenceResolution = {1280, 1920};
        scaler->matchWidthOrHeight = c.match;
        image(cv, kRed, {0, 0}, {100, 100});
        // A world sprite of one unit beside it, for comparison.
        sprite("Unit", kGreen, {2, 0});
        host->step();
        float ppu = c.screen.y / (2 * c.orthographicSize);
        int cx = int(c.screen.x / 2), cy = int(c.screen.y / 2), half = int(ppu / 2);
        std::string at = std::to_string(int(c.screen.x)) + " match " + std::to_string(c.match);
        EXPECT_TRUE(near(pixel(cx - half + 2, cy), kRed)) << at;
        EXPECT_TRUE(near(pixel(cx + half - 2, cy - half + 2), kRed)) << at;
        EXPECT_TRUE(near(pixel(cx - half - 2, cy), kBlue)) << at;
        EXPECT_TRUE(near(pixel(cx, cy + half + 2), kBlue)) << at;
        int sx = cx + int(2 * ppu);
        EXPECT_TRUE(near(pixel(sx - half + 2, cy + half - 2), kGreen)) << at;
        EXPECT_TRUE(near(pixel(sx + half + 2, cy), kBlue)) << at;
    }
}

TEST_F(RenderTest, CanvasesLayerAboveTheWorldAndOverlaysAboveCameraCanvases) {
    start();
    Camera* cam = camera();
    sprite("World", kBlue, {0, 0}, 1000);
    // Camera canvas: 200 × 200 canvas units over the 200-pixel screen.
    Canvas* onCamera = canvas(Canvas::RenderMode::ScreenSpaceCamera, 50, cam);
    image(onCamera, kRed, {-25, 0}, {100, 60});
    // Overlay: screen pixels; a lower sorting order still draws above the camera canvas.
    Canvas* overlay = canvas(Canvas::RenderMode::ScreenSpaceOverlay, -5);
    image(overlay, kGreen, {25, 0}, {100, 60});
    host->step();
    EXPECT_TRUE(near(pixel(60, 100), kRed)) << "camera canvas over a high-order sprite";
    EXPECT_TRUE(near(pixel(100, 100), kGreen)) << "overlay over the camera canvas";
    EXPECT_TRUE(near(pixel(140, 100), kGreen));
    EXPECT_TRUE(near(pixel(100, 140), kBlue)) << "the sprite where nothing covers it";
}

TEST_F(RenderTest, CanvasesOfOneKindDrawBySortingOrderThenTheirGraphicsInHierarchyOrder) {
    start();
    camera();
    Canvas* high = canvas(Canvas::RenderMode::ScreenSpaceOverlay, 2);
    Canvas* low = canvas(Canvas::RenderMode::ScreenSpaceOverlay, 1);
    image(high, kRed, {0, 0}, {60, 60});
    Image* below = image(low, kGreen, {0, 0}, {100, 100});
    Image* later = image(low, kBlue, {30, 0}, {60, 60});
    (void)below;
    host->step();
    EXPECT_TRUE(near(pixel(100, 100), kRed)) << "the higher canvas on top";
    EXPECT_TRUE(near(pixel(140, 100), kBlue)) << "a later sibling over an earlier one";
    EXPECT_TRUE(near(pixel(60, 100), kGreen));
    // Moving it first puts it under its sibling.
    later->transform().setAsFirstSibling();
    host->step();
    EXPECT_TRUE(near(pixel(145, 100), kGreen));
}

TEST_F(RenderTest, ImagesTakeTheirColourTheirGroupsAlphaAndTheSpritesShape) {
    start();
    camera(1, Color::black());
    Canvas* overlay = canvas(Canvas::RenderMode::ScreenSpaceOverlay, 0);
    // No sprite: a plain rectangle of the colour, faded by the group above.
    Image* plain = image(overlay, {1, 0.5f, 0}, {-50, 50}, {80, 80});
    auto* group = plain->gameObject().addComponent<CanvasGroup>();
    group->alpha = 0.5f;
    // A sprite twice as wide as high, in a square, keeping its shape: a band across the middle.
    Image* fitted = image(overlay, Color::white(), {50, -50}, {80, 80});
    fitted->sprite = solidSprite(200, 100, kBlue);
    fitted->preserveAspect = true;
    // Stretched, the same sprite fills its square.
    Image* stretched = image(overlay, Color::white(), {-50, -50}, {80, 80});
    stretched->sprite = fitted->sprite;
    host->step();
    EXPECT_TRUE(near(pixel(50, 50), {0.5f, 0.25f, 0}));
    EXPECT_TRUE(near(pixel(150, 150), kBlue));
    EXPECT_TRUE(near(pixel(150, 125), Color::black())) << "above the fitted band";
    EXPECT_TRUE(near(pixel(150, 175), Color::black())) << "below the fitted band";
    EXPECT_TRUE(near(pixel(50, 125), kBlue)) << "stretched to the square";
    group->alpha = 0;
    host->step();
    EXPECT_TRUE(near(pixel(50, 50), Color::black()));
}

TEST_F(RenderTest, GraphicsOutsideAnEnabledCanvasAreNotDrawn) {
    start();
    camera();
    Canvas* off = canvas(Canvas::RenderMode::ScreenSpaceOverlay, 0);
    image(off, kRed, {0, 0}, {100, 100});
    off->setEnabled(false);
    GameObject* loose = engine().createObject("Loose", true);
    loose->addComponent<Image>()->color = kGreen;
    host->step();
    EXPECT_TRUE(near(pixel(100, 100), Color::black()));
}

}  // namespace
