// Two runs of the built-in player with the same seed in one process: a host must start from
// nothing the one before it left behind (generators, caches, counters, the sound state).
#include "app/AutoPlayer.h"
#include "engine/audio/AudioDevice.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/GameTypes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

struct Played {
    std::vector<std::string> marks;  // per checkpoint: frame, scene, picture hash
    std::vector<std::string> sounds;
};

uint64_t pictureHash(RenderSystem& rs, int w, int h) {
    SDL_Surface* s = rs.readPixels({0, 0, w, h});
    if (!s) return 0;
    uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w * 4; ++x)
            hash = (hash ^ row[x]) * 1099511628211ull;
    }
    SDL_FreeSurface(s);
    return hash;
}

Played play(int frames, int every) {
    const int w = 160, h = 240;
    Registry r;
    quorvel::testing::registerGameTypes(r);
    HeadlessHost::Config c;
    c.seed = 7;
    c.draw = true;
    c.drawOnlyWhenRead = true;
    c.screenSize = {float(w), float(h)};
    c.stringTables = {"Quorvel"};
    HeadlessHost host(r, c);
    Played run;
    std::string err;
    if (!host.loadScene("SplashScene", &err)) {
        ADD_FAILURE() << err;
        return run;
    }
    AutoPlayer player(host.engine(), 7);
    host.inputFeed = [&player](std::vector<InputEvent>& ev) { player.feed(ev); };
    for (int f = 1; f <= frames; ++f) {
        host.step();
        if (f % every) continue;
        run.marks.push_back(std::to_string(f) + " " + host.engine().activeScene()->name() + " " +
                            std::to_string(pictureHash(*host.renderSystem(), w, h)));
    }
    for (const AudioLogEntry& e : host.engine().audio()->log())
        run.sounds.push_back(e.str());
    return run;
}

TEST(RepeatRun, TheSameSeedPlaysTheSameRunTwiceInOneProcess) {
    const Played first = play(2400, 100);
    const Played second = play(2400, 100);
    EXPECT_EQ(first.marks, second.marks);
    EXPECT_EQ(first.sounds, second.sounds);
}

}  // namespace
