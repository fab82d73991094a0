// SVG sprites are rasterised at the screen's scale: while loading when the host draws, else
// only once something needs their pixels.
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/EngineTypes.h"
#include "tests/support/TestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

// Writes a 200 by 100 solid red SVG into a fresh folder before a case runs, loads it through
// Resources and checks when its pixels appear and at what size. The scale or the load flag is set
// before sprite() is called, and surface() brings on a raster that was put off. The last case
// builds a headless host instead and checks what it has set on its resources.
struct SpriteRaster : ::testing::Test {
    fs::path root;
    void SetUp() override {
        root = quorvel::testing::freshTestFolder("quorvel-raster");
        fs::create_directories(root / "Pics");
        std::ofstream(root / "Pics/Box.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
               R"(<rect width="200" height="100" fill="#ff0000"/></svg>)";
    }
    void TearDown() override { fs::remove_all(root); }
};

TEST_F(SpriteRaster, DeferredUntilThePixelsAreWantedThenAtTheRasterScale) {
    Resources res({root.string()});
    res.setRasterScale(0.5f);
    SpritePtr s = res.sprite("Pics/Box");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->rasterised());
    EXPECT_EQ(s->width(), 200);  // reference size, whatever the raster
    // 200 by 100 reference pixels make 2 by 1 world units, so the 0.5 raster scale changes the
    // detail and not the size in the world.
    EXPECT_EQ(s->worldSize(), (Vec2{2, 1}));
    SDL_Surface* px = s->surface();
    ASSERT_NE(px, nullptr);
    EXPECT_TRUE(s->rasterised());
    // 200 x 0.5 = 100 wide and 100 x 0.5 = 50 high.
    EXPECT_EQ(px->w, 100);
    EXPECT_EQ(px->h, 50);
    EXPECT_EQ(static_cast<const Uint8*>(px->pixels)[0], 255);  // red
}

TEST_F(SpriteRaster, RasterisedWhileLoadingWhenAsked) {
    Resources res({root.string()});
    res.setRasterOnLoad(true);
    SpritePtr s = res.sprite("Pics/Box");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->rasterised());
    EXPECT_EQ(s->surface()->w, 200);
}

TEST(SpriteRasterHost, TheHeadlessHostRastersAtTheScreensScale) {
    // The scale must be the same in both rounds, while the load flag follows draw.
    for (bool draw : {false, true}) {
        Registry registry;
        registerEngineTypes(registry);
        HeadlessHost::Config c;
        c.screenSize = {480, 960};
        c.draw = draw;
        HeadlessHost host(registry, c);
        EXPECT_FLOAT_EQ(host.engine().resources().rasterScale(), 0.5f);
        EXPECT_EQ(host.engine().resources().rasterOnLoad(), draw);
    }
}

}  // namespace
