// The game draws the same picture at every screen size: a large screen shows what the 640x960
// one does, enlarged, with nothing but its edges a shade apart. The software renderer's limits
// (large triangles, pictures a fraction of a pixel off their size) must never show.
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderContext.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// A frame read back as RGBA bytes.
struct Frame {
    int w = 0, h = 0;
    std::vector<Uint8> rgba;
    const Uint8* at(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

// The frames `at` (counted from the scene's load) of a scene played alone at a screen size.
std::vector<Frame> shots(const std::string& scene, int w, int h, const std::vector<int>& at,
                         const std::string& dataDir) {
    Registry registry;
    registerGameTypes(registry);
    HeadlessHost::Config c;
    c.screenSize = {float(w), float(h)};
    c.draw = true;
    c.drawOnlyWhenRead = true;  // only the frames read are drawn
    c.stringTables = {"Quorvel"};
    c.dataDir = dataDir;
    HeadlessHost host(registry, c);
    std::string err;
    EXPECT_TRUE(host.loadScene(scene, &err)) << err;
    std::vector<Frame> out;
    int frame = 0;
    for (int want : at) {
        host.step(want - frame);
        frame = want;
        SDL_Surface* s = host.renderSystem()->readPixels({0, 0, w, h});
        if (!s) {
            ADD_FAILURE() << scene << " at " << w << "x" << h << ": nothing read";
            return out;
        }
        Frame f{w, h, {}};
        f.rgba.resize(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            std::memcpy(&f.rgba[size_t(y) * size_t(w) * 4],
                        static_cast<const Uint8*>(s->pixels) + y * s->pitch, size_t(w) * 4);
        SDL_FreeSurface(s);
        out.push_back(std::move(f));
    }
    return out;
}

// The share of the large frame's pixels (in percent) that match no pixel near the same place
// of the small one: within `tolerance` per channel of some pixel at most one small pixel away.
double strayShare(const Frame& small, const Frame& large, int tolerance = 40) {
    long stray = 0;
    for (int y = 0; y < large.h; ++y)
        for (int x = 0; x < large.w; ++x) {
            const Uint8* p = large.at(x, y);
            int sx = int((float(x) + 0.5f) * float(small.w) / float(large.w));
            int sy = int((float(y) + 0.5f) * float(small.h) / float(large.h));
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    int qx = std::clamp(sx + dx, 0, small.w - 1),
                        qy = std::clamp(sy + dy, 0, small.h - 1);
                    const Uint8* q = small.at(qx, qy);
                    found = std::abs(p[0] - q[0]) <= tolerance &&
                            std::abs(p[1] - q[1]) <= tolerance &&
                            std::abs(p[2] - q[2]) <= tolerance;
                }
            stray += found ? 0 : 1;
        }
    return 100.0 * double(stray) / (double(large.w) * double(large.h));
}

class LargeScreens : public GameFixture {};

TEST_F(LargeScreens, TheMenuAndTheSalonDrawAsOnTheSmallScreenEnlarged) {
    // The menu's customer sways her hair; the salon's washing step sways it in the wind.
    struct Case {
        const char* scene;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {"MenuScene", {200, 205, 300}},
        {"MainGameScene", {90, 200}},
    };
    const std::string data = (root / "data").string();
    for (const Case& c : cases) {
        std::vector<Frame> small = shots(c.scene, 640, 960, c.frames, data);
        for (auto [w, h] : {std::pair{1280, 1920}, std::pair{1440, 2160}}) {
            std::vector<Frame> large = shots(c.scene, w, h, c.frames, data);
            ASSERT_EQ(large.size(), small.size());
            for (size_t i = 0; i < large.size(); ++i)
                EXPECT_LT(strayShare(small[i], large[i]), 0.5)
                    << c.scene << " at " << w << "x" << h << ", frame " << c.frames[i];
        }
    }
}

}  // namespace
