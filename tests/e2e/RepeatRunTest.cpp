// Two runs of the built-in player with the same seed in one process: a host must start from
// nothing the one before it left behind (generators, caches, counters, the sound state).
#include "app/AutoPlayer.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine/localization/Localization.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "framework/SoundManager.h"
#include "frontend/ParentalGate.h"
#include "tests/support/GameTypes.h"
#include "tests/support/TestFiles.h"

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
    DataError err;
    if (!host.loadScene("SplashScene", err)) {
        ADD_FAILURE() << err.str();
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

// About one visit: title, menu, washing, styling, the ending and the photo.
TEST(RepeatRun, TheSameSeedPlaysTheSameRunTwiceInOneProcess) {
    const Played first = play(4200, 100);
    const Played second = play(4200, 100);
    EXPECT_EQ(first.marks, second.marks);
    EXPECT_EQ(first.sounds, second.sounds);
}

// What one game leaves in the process (a mute, the string tables, the frame a gate closed, a
// missing clip already reported) is not what the next one starts with.
TEST(RepeatRun, ASecondHostStartsFromNothingTheFirstLeft) {
    Registry r;
    quorvel::testing::registerGameTypes(r);
    int missingNotes = 0;
    log::setSink([&](const std::string&, const std::string& line) {
        if (line.find("nowhere.wav") != std::string::npos) ++missingNotes;
    });
    unsigned long long gateClosedAt = 0;
    {
        HeadlessHost::Config c;
        c.stringTables = {"Quorvel"};
        HeadlessHost host(r, c);
        ASSERT_TRUE(quorvel::testing::sceneLoads(host, "TitleScene"));
        host.step(2);
        SoundManager::Instance()->SetEffectVolume(0);
        ASSERT_TRUE(SoundManager::effectMuted.Value());
        ASSERT_FALSE(Localization::instance().availableLocales().empty());
        loadAudioClipOrSilence("sounds/nowhere.wav", "test");
        loadAudioClipOrSilence("sounds/nowhere.wav", "test");
        ParentalGate::ask([](bool) {});
        auto* gate = host.engine().findObjectOfType<ParentalGate>();
        ASSERT_TRUE(gate);
        gate->pressClose();
        ASSERT_TRUE(ParentalGate::blocking());
        gateClosedAt = World::current()->frameCount();
    }
    {
        HeadlessHost host(r);  // no string tables, settings in memory
        ASSERT_TRUE(quorvel::testing::sceneLoads(host, "TitleScene"));
        host.step(2);
        EXPECT_FALSE(SoundManager::effectMuted.Value());
        EXPECT_TRUE(Localization::instance().availableLocales().empty());
        loadAudioClipOrSilence("sounds/nowhere.wav", "test");
        while (World::current()->frameCount() < gateClosedAt)
            host.step();
        EXPECT_FALSE(ParentalGate::blocking());
    }
    log::setSink(nullptr);
    EXPECT_EQ(missingNotes, 2) << "once in each game";
}

}  // namespace
