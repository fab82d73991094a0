// The built-in player's road through the real scenes, leaving out the frames that change
// nothing: whenever a frame was left out, what it shows must be what drawing it afresh shows
// (a change the comparison missed would freeze a stale picture).
#include "app/AutoPlayer.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/GameTypes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

std::vector<Uint8> shown(RenderSystem& rs, int w, int h) {
    SDL_Surface* s = rs.readPixels({0, 0, w, h});
    if (!s) return {};
    auto* px = static_cast<Uint8*>(s->pixels);
    std::vector<Uint8> out(px, px + s->pitch * s->h);
    SDL_FreeSurface(s);
    return out;
}

// Share of pixels that differ by more than blending's rounding. A look baked for a picture's
// drawn size shows what the scaled draw showed before it, so a stale frame differs in nothing.
double differing(const std::vector<Uint8>& a, const std::vector<Uint8>& b) {
    if (a.size() != b.size() || a.empty()) return 1;
    size_t off = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 3; ++k)
            d = std::max(d, std::abs(int(a[i + k]) - int(b[i + k])));
        if (d > 24) ++off;
    }
    return double(off) / double(a.size() / 4);
}

TEST(StillFrames, ALeftOutFrameShowsWhatDrawingItWould) {
    const int w = 320, h = 480, frames = 1800;
    Registry r;
    quorvel::testing::registerGameTypes(r);
    HeadlessHost::Config c;
    c.draw = true;
    c.screenSize = {float(w), float(h)};
    c.stringTables = {"Quorvel"};
    HeadlessHost host(r, c);
    DataError err;
    ASSERT_TRUE(host.loadScene("SplashScene", err)) << err.str();
    RenderSystem& rs = *host.renderSystem();
    ASSERT_TRUE(rs.skipsUnchanged());
    AutoPlayer player(host.engine(), 1);
    host.inputFeed = [&player](std::vector<InputEvent>& ev) { player.feed(ev); };
    int checked = 0;
    for (int f = 0; f < frames; ++f) {
        uint64_t skipped = rs.framesSkipped();
        host.step();
        if (rs.framesSkipped() == skipped) continue;
        std::vector<Uint8> before = shown(rs, w, h);
        rs.requestRedraw();
        rs.renderFrame();
        EXPECT_LT(differing(before, shown(rs, w, h)), 0.0002)
            << "frame " << f << " in " << host.engine().activeScene()->name();
        ++checked;
    }
    EXPECT_GT(checked, 50);  // the road has still stretches
}

}  // namespace
