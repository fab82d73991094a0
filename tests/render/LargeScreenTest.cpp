// The game draws the same picture at every screen size: a large screen shows what the 640x960
// one does, enlarged, a small one the same reduced, with nothing but edges a shade apart. The
// software renderer's limits (large triangles, pictures a fraction of a pixel off their size) must
// never show.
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
    DataError err;
    EXPECT_TRUE(host.loadScene(scene, err)) << err.str();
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

// The reference reduced to a screen `k` times smaller each way: each pixel the mean of the
// reference pixels it covers.
Frame reduced(const Frame& ref, int k) {
    Frame out{ref.w / k, ref.h / k, {}};
    out.rgba.resize(size_t(out.w) * size_t(out.h) * 4);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int j = 0; j < k; ++j)
                    for (int i = 0; i < k; ++i)
                        sum += ref.at(x * k + i, y * k + j)[c];
                out.rgba[(size_t(y) * size_t(out.w) + size_t(x)) * 4 + size_t(c)] =
                    Uint8(sum / (k * k));
            }
    return out;
}

// The share of the frame's pixels (in percent) that match no pixel near the same place of the
// reference as a screen of the coarser size shows it: within `tolerance` per channel of some
// pixel at most one of the coarser pixels away (an edge moved by under a pixel). A smaller
// screen is held against the reference reduced to its size, a larger one against the
// reference itself.
double strayShare(const Frame& reference, const Frame& frame, int tolerance = 40) {
    const Frame small = frame.w < reference.w ? reduced(reference, reference.w / frame.w) : Frame{};
    const Frame& ref = frame.w < reference.w ? small : reference;
    long stray = 0;
    for (int y = 0; y < frame.h; ++y)
        for (int x = 0; x < frame.w; ++x) {
            const Uint8* p = frame.at(x, y);
            int sx = int((float(x) + 0.5f) * float(ref.w) / float(frame.w));
            int sy = int((float(y) + 0.5f) * float(ref.h) / float(frame.h));
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const Uint8* q = ref.at(std::clamp(sx + dx, 0, ref.w - 1),
                                            std::clamp(sy + dy, 0, ref.h - 1));
                    found = std::abs(p[0] - q[0]) <= tolerance &&
                            std::abs(p[1] - q[1]) <= tolerance &&
                            std::abs(p[2] - q[2]) <= tolerance;
                }
            stray += found ? 0 : 1;
        }
    return 100.0 * double(stray) / (double(frame.w) * double(frame.h));
}

class LargeScreens : public GameFixture {};

TEST_F(LargeScreens, TheMenuAndTheSalonDrawAtEverySizeAsAt640x960) {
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
        std::vector<Frame> reference = shots(c.scene, 640, 960, c.frames, data);
        for (auto [w, h] : {std::pair{320, 480}, std::pair{1280, 1920}, std::pair{1440, 2160}}) {
            std::vector<Frame> other = shots(c.scene, w, h, c.frames, data);
            ASSERT_EQ(other.size(), reference.size());
            for (size_t i = 0; i < other.size(); ++i)
                EXPECT_LT(strayShare(reference[i], other[i]), 0.5)
                    << c.scene << " at " << w << "x" << h << ", frame " << c.frames[i];
        }
    }
}

}  // namespace
