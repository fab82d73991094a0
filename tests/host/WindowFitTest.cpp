// Where the window opens, how big the game's picture is inside it and how points map to it.

#include "engine/host/WindowFit.h"
#include "engine/host/WindowHost.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

namespace quorvel {
namespace {

using namespace windowfit;

TEST(WindowFit, OpensAtTheLargestPortraitThatFitsTheUsableArea) {
    // A 1366x768 laptop with a panel, a 1080p and a 4K display, a second display to the right.
    for (PixelRect usable : {PixelRect{0, 27, 1366, 741}, PixelRect{0, 0, 1920, 1050},
                             PixelRect{0, 0, 3840, 2110}, PixelRect{1920, 0, 1280, 1024}}) {
        PixelRect r = openingWindow(usable);
        SCOPED_TRACE(std::to_string(usable.w) + "x" + std::to_string(usable.h));
        EXPECT_EQ(r.w * 3, r.h * 2);  // exactly 2:3
        EXPECT_LE(r.w, kReferenceWidth);
        // Room above for a title bar and below for the frame, and centred.
        EXPECT_GE(r.y - usable.y, 30);
        EXPECT_GE(usable.y + usable.h - (r.y + r.h), 30);
        EXPECT_LE(std::abs((r.x - usable.x) - (usable.x + usable.w - r.x - r.w)), 1);
        EXPECT_LE(std::abs((r.y - usable.y) - (usable.y + usable.h - r.y - r.h)), 1);
        // Largest: one more step of 2x3 would eat into the margin.
        int margin = std::max(32, usable.h / 20);
        EXPECT_TRUE(r.h + 3 > usable.h - 2 * margin || r.w + 2 > usable.w - 2 * margin ||
                    r.w == kReferenceWidth);
    }
    EXPECT_EQ(openingWindow({0, 27, 1366, 741}).h, 3 * ((741 - 2 * 37) / 3));
    EXPECT_EQ(openingWindow({0, 0, 3840, 2110}), (PixelRect{1287, 105, 1266, 1899}));
}

TEST(WindowFit, GameScreenIsAnExact2x3AreaUpToTheReference) {
    struct Case {
        int w, h;
        Vec2 screen;
    } cases[] = {
        {640, 960, {640, 960}},     {1000, 1000, {666, 999}}, {1366, 768, {512, 768}},
        {3840, 2160, {1280, 1920}}, {1, 1, {0, 0}},           {461, 690, {460, 690}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gameScreenFor(c.w, c.h), c.screen) << c.w << "x" << c.h;
}

TEST(WindowFit, LetterboxCentresAndShowsANearFitPixelForPixel) {
    struct Case {
        int w, h;
        Vec2 game;
        PixelRect box;
    } cases[] = {
        {1000, 1000, {666, 999}, {167, 0, 666, 999}},       // no 1-pixel stretch
        {1024, 768, {512, 768}, {256, 0, 512, 768}},        // full screen borders
        {3840, 2160, {1280, 1920}, {1200, 0, 1440, 2160}},  // beyond the reference: scaled
        {460, 690, {640, 960}, {0, 0, 460, 690}},           // a fixed screen in a small window
    };
    for (const Case& c : cases)
        EXPECT_EQ(letterbox(c.w, c.h, c.game), c.box) << c.w << "x" << c.h;
}

TEST(WindowFit, OutputPixelsMapToGamePixelsFromTheLowerLeft) {
    PixelRect box{256, 0, 512, 768};
    Vec2 game{512, 768};
    EXPECT_EQ(outputToGame(256, 0, box, game), (Vec2{0, 768}));
    EXPECT_EQ(outputToGame(512, 384, box, game), (Vec2{256, 384}));
    EXPECT_EQ(outputToGame(10, 800, box, game), (Vec2{0, 0}));  // on a border: clamped
    // A scaled picture maps back to the game's own pixels.
    EXPECT_EQ(outputToGame(230, 345, {0, 0, 460, 690}, {640, 960}), (Vec2{320, 480}));
}

TEST(WindowFit, StoredPlacementIsUsedOnlyInsideADisplay) {
    std::vector<PixelRect> displays{{0, 0, 1366, 768}, {1366, 0, 1920, 1080}};
    struct Case {
        PixelRect r;
        bool usable;
    } cases[] = {
        {{100, 40, 400, 600}, true},
        {{1500, 50, 600, 900}, true},
        {{100, -20, 400, 600}, false},  // title bar above the screen
        {{1200, 40, 400, 600}, false},  // across two displays
        {{4000, 40, 400, 600}, false},  // a display that is gone
        {{100, 40, 40, 60}, false},     // too small to use
        {{0, 0, 1366, 2049}, false},
        // Numbers no window has (a hand-edited file): no sum of them may wrap into a display.
        {{100, 40, INT_MAX, INT_MAX}, false},
        {{100, 40, INT_MAX - 90, 600}, false},
        {{INT_MAX - 10, 40, 400, 600}, false},
        {{100, INT_MAX - 10, 400, 600}, false},
        {{INT_MIN, INT_MIN, 400, 600}, false},
        {{INT_MIN, 40, INT_MAX, 600}, false},
        {{100, 40, -400, -600}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placementUsable(c.r, displays), c.usable) << c.r.x << "," << c.r.y;
}

// The fit is checked with the window's frame: an inside that fits with its title bar above
// the display does not.
TEST(WindowFit, TheFrameIsPartOfTheFit) {
    std::vector<PixelRect> display{{0, 0, 1366, 768}};
    const Borders bar{30, 2, 2, 2};
    struct Case {
        PixelRect inside;
        bool usable;
    } cases[] = {
        {{100, 40, 400, 600}, true},
        {{100, 10, 400, 600}, false},   // the title bar above the display
        {{100, 167, 400, 600}, false},  // the bottom edge below it
        {{1, 40, 400, 600}, false},     // the left edge off it
        {{INT_MIN + 1, 40, 400, 600}, false},
        {{100, 40, INT_MAX - 1, 600}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placementUsable(withFrame(c.inside, bar), display), c.usable)
            << c.inside.x << "," << c.inside.y;
    EXPECT_EQ(withFrame({100, 40, 400, 600}, bar), (PixelRect{98, 10, 404, 632}));
    EXPECT_EQ(withFrame({100, 40, 400, 600}, {}), (PixelRect{100, 40, 400, 600}));
}

TEST(WindowFit, SoftwareRasterisersAreRecognisedByTheirGlName) {
    struct Case {
        const char* name;
        bool cpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"swrast", true},
        {"Discrete GPU (gfx1030)", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSoftwareGlRenderer(c.name), c.cpu) << c.name;
}

TEST(WindowFit, AGraphicsDeviceIsACardOrARenderNode) {
    namespace fs = std::filesystem;
    const fs::path dir = quorvel::testing::freshTestFolder("quorvel-dri");
    fs::remove_all(dir);
    EXPECT_FALSE(hasGraphicsDevice(dir.string()));  // no such folder: a machine without any
    fs::create_directories(dir / "by-path");
    EXPECT_FALSE(hasGraphicsDevice(dir.string()));
    for (const char* node : {"renderD128", "card0"}) {
        std::ofstream(dir / node).put('x');
        EXPECT_TRUE(hasGraphicsDevice(dir.string())) << node;
        fs::remove(dir / node);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quorvel
