// The mix's last step: sounds that add up past full scale are turned down just enough, single
// sounds keep their loudness, and the real mixer's output (recorded on the disk driver) never
// reaches full scale.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/Limiter.h"
#include "engine/audio/MixerAudioDevice.h"
#include "tests/audio/AudioFixtures.h"

namespace quorvel {
namespace {

constexpr int kRate = 44100;
constexpr double kLoud = 0.84;  // -1.5 dBFS, where the game's clips peak

// Adds up equally loud tones and writes each value to both channels, left and right interleaved.
// The sum is not clipped, so two tones of 0.84 can come close to 1.68.
std::vector<float> sines(std::initializer_list<double> hz, double amplitude, int frames) {
    std::vector<float> out(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        double v = 0;
        for (double f : hz)
            v += amplitude * std::sin(2 * M_PI * f * i / kRate);
        out[size_t(i) * 2] = out[size_t(i) * 2 + 1] = float(v);
    }
    return out;
}

// Counts in samples, not frames: the start index covers both channels. An empty range gives 0.
float peakOf(const std::vector<float>& s, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < s.size(); ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(Limiter, KeepsSumsUnderTheCeilingAndSingleSoundsUntouched) {
    struct Case {
        const char* what;
        std::initializer_list<double> hz;
        bool changed;
    };
    // One tone at 0.84 fits under the ceiling and must come out bit for bit the same. Two or three
    // can reach about 1.68 and 2.52, so the limiter has to act.
    const Case cases[] = {{"one loud sound", {440}, false},
                          {"music under an effect", {440, 660}, true},
                          {"music and two effects", {220, 440, 990}, true}};
    for (const Case& c : cases) {
        Limiter lim(kRate);
        std::vector<float> in = sines(c.hz, kLoud, kRate / 2), out = in;
        lim.process(out.data(), out.size() / 2, 2);
        EXPECT_LE(peakOf(out), lim.ceiling() + 1e-6f) << c.what;
        EXPECT_EQ(out != in, c.changed) << c.what;
        if (c.changed) {
            EXPECT_GT(peakOf(out), 0.9f) << c.what;  // turned down only to the ceiling
        }
    }
}

TEST(Limiter, LetsGoOnceThePeaksAreGone) {
    Limiter lim(kRate);
    std::vector<float> loud = sines({440, 660}, kLoud, kRate / 4);
    lim.process(loud.data(), loud.size() / 2, 2);
    // Bringing a peak near 1.68 down to about 1 needs a gain near 0.6.
    EXPECT_LT(lim.gain(), 0.7f);
    std::vector<float> quiet = sines({440}, 0.3, kRate);
    lim.process(quiet.data(), quiet.size() / 2, 2);
    EXPECT_GT(lim.gain(), 0.99f);
    std::vector<float> ref = sines({440}, 0.3, kRate);
    // Only the second half is measured, which leaves the gain the first half second to recover.
    // The reference is the same tone without the limiter.
    EXPECT_NEAR(peakOf(quiet, quiet.size() / 2), peakOf(ref), 0.01f);  // full loudness again
}

TEST(Limiter, TheMixerRecordedOnTheDiskDriverNeverReachesFullScale) {
    audiotest::TempDir dir;
    const std::string raw = dir.path("mix.raw");
    audiotest::Env driver("SDL_AUDIODRIVER", "disk");
    // Both settings are made before the device opens and outlive it, since the device is closed at
    // the end of the inner block. That also completes the recording before it is read.
    audiotest::Env file("SDL_DISKAUDIOFILE", raw);
    {
        DataError error;
        auto device = MixerAudioDevice::open(error);
        ASSERT_TRUE(device) << error.str();
        ASSERT_TRUE(device->limiter());
        // 0.84 * 32767 is about 27524, which still fits a 16-bit sample.
        AudioClipPtr music = device->loadClip(
            dir.write("music.wav", audiotest::wavBytes(kRate, 2, kRate, -1, kLoud * 32767)),
            "music", error);
        AudioClipPtr fx = device->loadClip(
            dir.write("fx.wav", audiotest::wavBytes(22050, 1, 11025, -1, kLoud * 32767)), "fx",
            error);
        ASSERT_TRUE(music && fx) << error.str();
        SourceId a = device->createSource("music"), b = device->createSource("effect");
        device->play(a, music, true);
        device->play(b, fx, false);
        device->playOneShot(b, fx);
        // The effect lasts 11025 / 22050 = 0.5 s, so the music, the effect and its one-shot all
        // overlap during this wait.
        SDL_Delay(300);
    }
    const std::vector<float> out = audiotest::readFloats(raw);
    // Without this an empty recording would pass the upper limit below, because its peak is 0.
    ASSERT_GT(out.size(), 4096u) << "the disk driver wrote nothing";
    EXPECT_LT(peakOf(out), 0.999f);
    EXPECT_GT(peakOf(out), 0.8f);  // as loud as the clips themselves
}

}  // namespace
}  // namespace quorvel
