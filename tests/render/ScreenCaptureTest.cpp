// Reading frames back: screenshots, captures into sprites, PNG bytes and the command line.
#include "RenderFixture.h"

#include "engine/render/ScreenCapture.h"
#include "tests/support/RunQuorvel.h"
#include "tests/support/TestFiles.h"

#include <SDL_image.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

using namespace quorvel;
using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

const Color kRed{1, 0, 0}, kBlue{0, 0, 1};

fs::path tempDir() {
    return freshTestFolder("quorvel-capture");
}

// Takes x and y from the top left, unchecked, and drops alpha. It works from the surface's own
// format because a decoded PNG may have three or four bytes a pixel.
Color surfacePixel(SDL_Surface* s, int x, int y) {
    Uint32 v = 0;
    const auto* p =
        static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    // Copying just the pixel's own bytes keeps a neighbour's byte out of a three-byte pixel and
    // avoids a misaligned read. On a little-endian machine they land in the low end of v, where
    // SDL_GetRGB expects them.
    std::memcpy(&v, p, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r / 255.0f, g / 255.0f, b / 255.0f};
}

TEST_F(RenderTest, ScreenshotWritesADecodablePngOfTheLastFrame) {
    fs::path dir = tempDir();
    start({120, 80});
    camera(1, kBlue);
    sprite("S", kRed, {0, 0});
    host->step(2);
    std::string path = (dir / "shot.png").string();
    DataError error;
    ASSERT_TRUE(host->saveScreenshot(path, error)) << error.str();
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 120);
    EXPECT_EQ(png->h, 80);
    // Two world units span the 80 rows, so a unit is 40 pixels and the sprite covers x 40 to 80
    // and y 20 to 60. The centre is inside it and (2, 2) is background.
    EXPECT_TRUE(near(surfacePixel(png, 60, 40), kRed));
    EXPECT_TRUE(near(surfacePixel(png, 2, 2), kBlue));
    SDL_FreeSurface(png);
    // Nothing but the picture is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // A folder that does not exist is not created: the save fails, and the message has to contain
    // its name.
    EXPECT_FALSE(host->saveScreenshot((dir / "missing" / "x.png").string(), error));
    EXPECT_NE(error.str().find("missing"), std::string::npos) << error.str();
    fs::remove_all(dir);
}

// With drawing off a screenshot is an error that gives its reason, whereas
// ScreenCapture::capture() hands back a black picture under the same setting.
TEST_F(RenderTest, ScreenshotWithoutDrawingSaysWhy) {
    start({120, 80}, false);
    DataError error;
    EXPECT_FALSE(host->saveScreenshot("/tmp/never.png", error));
    EXPECT_NE(error.str().find("without drawing"), std::string::npos) << error.str();
}

// Captures the frame it sees after the camera has drawn, like the photo does.
struct Photographer : Behaviour {
    bool take = false;
    SpritePtr photo, corner;
    void OnPostRender() override {
        if (!take) return;
        // Cleared so that one request takes one pair of pictures; later frames would otherwise
        // replace them.
        take = false;
        photo = ScreenCapture::capture();
        corner = ScreenCapture::capture({0, 0, 20, 10});  // the lower left of the screen
    }
};

TEST_F(RenderTest, CaptureInPostRenderHoldsTheFrameJustDrawn) {
    start({200, 100});
    // Half a unit each way over 100 rows keeps a unit at 100 pixels, so the screen is 2 by 1
    // units.
    camera(0.5f, kBlue);
    SpriteRenderer* s = sprite("S", kRed, {0, 0});
    s->gameObject().setActive(false);
    // This is the Photographer, not a Camera; OnPostRender has to reach it on an object that has
    // no camera.
    auto* cam = engine().createObject("Photographer")->addComponent<Photographer>();
    // Draws one frame without the sprite, so a capture that returned the previous frame would show
    // blue where red is expected below.
    host->step();
    // Shown and captured in the same frame.
    s->gameObject().setActive(true);
    // World (-1, -0.5) is pixel (0, 100), so the sprite shows in columns 0 to 49 of rows 50 to 99.
    // That takes in (10, 95) and leaves out (150, 50).
    s->transform().setPosition({-1, -0.5f});  // its upper right quarter shows at the lower left
    cam->take = true;
    host->step();
    ASSERT_NE(cam->photo, nullptr);
    SDL_Surface* p = cam->photo->surface();
    EXPECT_EQ(p->w, 200);
    EXPECT_EQ(p->h, 100);
    EXPECT_EQ(cam->photo->width(), 200);
    EXPECT_EQ(cam->photo->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(near(surfacePixel(p, 10, 95), kRed));
    EXPECT_TRUE(near(surfacePixel(p, 150, 50), kBlue));
    // Ready to draw: its texture made in the frame that took it.
    EXPECT_NE(cam->photo->texture.texture, nullptr);
    ASSERT_NE(cam->corner, nullptr);
    EXPECT_EQ(cam->corner->surface()->w, 20);
    // The strip holds screen rows 90 to 99, so its row 5 is screen row 95, well inside the sprite.
    EXPECT_TRUE(near(surfacePixel(cam->corner->surface(), 5, 5), kRed));
    // The capture is the sprite's own copy: later frames leave it alone.
    s->gameObject().setActive(false);
    host->step();
    EXPECT_TRUE(near(surfacePixel(p, 10, 95), kRed));
    // And it draws like any sprite.
    SpriteRenderer* shown = sprite("Photo", Color::white(), {0, 0});
    // At 200 x 100 pixels with a centred pivot the photo fills the screen exactly, so its pixel
    // (10, 95) lands on the screen's. The original sprite is hidden, so the red can come only from
    // the photo.
    shown->sprite = cam->photo;
    host->step();
    EXPECT_TRUE(near(pixel(10, 95), kRed));
}

TEST_F(RenderTest, CaptureRejectsRectanglesOffTheScreenAndIsBlackWithoutDrawing) {
    start({64, 48}, false);
    // Columns 60 to 69 run past the 64 there are. A rectangle partly outside is refused, not
    // clipped, and so is one of no width.
    EXPECT_EQ(ScreenCapture::capture({60, 0, 10, 10}), nullptr);
    EXPECT_EQ(ScreenCapture::capture({0, 0, 0, 10}), nullptr);
    SpritePtr blank = ScreenCapture::capture();
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->surface()->w, 64);
    EXPECT_TRUE(near(surfacePixel(blank->surface(), 30, 20), Color::black()));
}

TEST(ScreenCapturePng, OpaquePicturesEncodeAsRgbAndOthersKeepAlpha) {
    struct Case {
        Color fill;
        bool alpha;
    };
    // Both pictures are made as RGBA32, so the encoder has to choose by the alpha values and not
    // by the surface's format.
    for (const Case& c : {Case{{0.2f, 0.4f, 0.6f, 1}, false}, Case{{1, 1, 1, 0.5f}, true}}) {
        SpritePtr s = solidSprite(8, 6, c.fill);
        std::vector<uint8_t> png = ScreenCapture::encodePng(*s);
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(std::memcmp(png.data(), "\x89PNG", 4), 0);
        SDL_RWops* rw = SDL_RWFromConstMem(png.data(), int(png.size()));
        // The 1 makes SDL_image close rw, so it is not closed here.
        SDL_Surface* back = IMG_Load_RW(rw, 1);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->w, 8);
        EXPECT_EQ(back->h, 6);
        // The only check on alpha here, since near() compares colour alone.
        EXPECT_EQ(back->format->Amask != 0, c.alpha);
        EXPECT_TRUE(near(surfacePixel(back, 3, 3), c.fill));
        SDL_FreeSurface(back);
    }
}

// Every pixel comes back from the file as it went in, read by the system's PNG decoder: flat
// runs and noise, odd widths, one pixel, with and without alpha, from RGBA and other layouts.
TEST(ScreenCapturePng, EveryPixelReadsBackExactly) {
    struct Case {
        int w, h;
        bool alpha;
        Uint32 format;
    };
    for (const Case& c :
         {Case{1, 1, false, SDL_PIXELFORMAT_RGBA32}, Case{3, 2, true, SDL_PIXELFORMAT_RGBA32},
          Case{257, 131, false, SDL_PIXELFORMAT_RGBA32},
          Case{640, 96, true, SDL_PIXELFORMAT_RGBA32}, Case{33, 17, false, SDL_PIXELFORMAT_RGB24},
          Case{33, 17, true, SDL_PIXELFORMAT_ARGB8888}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.alpha ? " alpha" : ""));
        SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(rgba);
        uint32_t noise = 12345;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // Wraps at 32 bits by design. The fixed seed gives the same picture on each run,
                // and the lowest byte goes unused because the low bits of such a generator repeat
                // quickly.
                noise = noise * 1103515245u + 12345u;
                auto* p = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
                // Half of a width of 1 is 0, so the single pixel is noise; a width of 33 gives 16
                // flat columns.
                bool flat = x < c.w / 2;  // half flat colour, half noise
                p[0] = flat ? 200 : Uint8(noise >> 24);
                p[1] = flat ? Uint8(y) : Uint8(noise >> 16);
                p[2] = flat ? 40 : Uint8(noise >> 8);
                // Pixel (0, 0) gets alpha 0 in the alpha cases, and its colour is compared too, so
                // the encoder must keep the colour of fully clear pixels.
                p[3] = c.alpha ? Uint8(x * 7 + y) : 255;
            }
        // For RGBA32 source is rgba itself, which is still needed for the comparison; only a
        // converted copy is freed after encoding.
        SDL_Surface* source =
            c.format == SDL_PIXELFORMAT_RGBA32 ? rgba : SDL_ConvertSurfaceFormat(rgba, c.format, 0);
        ASSERT_TRUE(source);
        std::vector<uint8_t> png = ScreenCapture::encodePng(source);
        if (source != rgba) SDL_FreeSurface(source);
        SDL_RWops* rw = SDL_RWFromConstMem(png.data(), int(png.size()));
        SDL_Surface* read = IMG_LoadPNG_RW(rw);
        // IMG_LoadPNG_RW leaves the stream open, unlike the IMG_Load_RW call above.
        SDL_RWclose(rw);
        ASSERT_TRUE(read) << IMG_GetError();
        EXPECT_EQ(read->format->Amask != 0, c.alpha);
        // Brings a three-byte picture back to RGBA32 with alpha 255, the value written for the
        // opaque cases, so whole rows can be compared bytewise.
        SDL_Surface* back = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(read);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->w, c.w);
        ASSERT_EQ(back->h, c.h);
        int wrong = 0;
        // Goes row by row because a pitch may be wider than the pixels, and the padding need not
        // match. Each differing row adds one.
        for (int y = 0; y < c.h; ++y)
            wrong += std::memcmp(static_cast<Uint8*>(back->pixels) + y * back->pitch,
                                 static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch,
                                 size_t(c.w) * 4) != 0;
        EXPECT_EQ(wrong, 0) << "rows that differ";
        SDL_FreeSurface(back);
        SDL_FreeSurface(rgba);
    }
    // The cast picks the surface overload; a null surface gives no bytes.
    EXPECT_TRUE(ScreenCapture::encodePng(static_cast<SDL_Surface*>(nullptr)).empty());
}

TEST(ScreenCapturePng, WritingReplacesTheFileAndRefusesFolders) {
    fs::path dir = freshTestFolder("quorvel-png");
    std::string path = (dir / "a.png").string();
    DataError error;
    EXPECT_TRUE(ScreenCapture::writeFileAtomic(path, {1, 2, 3}, error)) << error.str();
    EXPECT_TRUE(ScreenCapture::writeFileAtomic(path, {4, 5}, error)) << error.str();
    // Two bytes, not three or five: the second write neither left the old tail nor appended.
    EXPECT_EQ(fs::file_size(path), 2u);
    EXPECT_FALSE(ScreenCapture::writeFileAtomic(dir.string(), {1}, error));
    EXPECT_NE(error.str().find("folder"), std::string::npos) << error.str();
    // Neither the two writes nor the refused one may leave a temporary file in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

using CliRun = quorvel::testing::ProgramRun;
using quorvel::testing::runQuorvel;

TEST(ScreenshotOption, WritesTheLastFrameOrRefusesABadPath) {
    fs::path dir = freshTestFolder("quorvel-shot");
    std::string scene = std::string(QUORVEL_TEST_DATA_DIR) + "/SmallScene.json";
    std::string shot = (dir / "x.png").string();
    CliRun ok = runQuorvel("--data-dir " + dir.string() + " --size 90x160 --scene " + scene +
                           " --frames 3 --screenshot " + shot);
    ASSERT_EQ(ok.status, 0) << ok.err;
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 90);
    EXPECT_EQ(png->h, 160);
    // The scene's camera clears to #FFF4E6.
    EXPECT_TRUE(near(surfacePixel(png, 45, 80), {1, 0xF4 / 255.0f, 0xE6 / 255.0f}));
    SDL_FreeSurface(png);
    // One path lies in a folder that does not exist, the other is itself a folder. Both must end
    // with status 2 and a single line of error that names the option.
    for (const std::string& bad : {(dir / "no" / "x.png").string(), dir.string()}) {
        CliRun r = runQuorvel("--data-dir " + dir.string() + " --scene " + scene +
                              " --frames 1 --screenshot " + bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find("--screenshot"), std::string::npos) << r.err;
    }
    fs::remove_all(dir);
}

}  // namespace
