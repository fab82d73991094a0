// The mixer device on the dummy driver: opening, sharing the mixer, shutting down under clips.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/audio/MixerAudioDevice.h"
#include "tests/audio/AudioFixtures.h"

namespace quorvel {
namespace {

class MixerAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // Steps the device in 10 ms frames of real time until `done`, for at most `ms`.
    template <typename Pred>
    bool waitFor(AudioDevice& device, Pred done, int ms) {
        for (int t = 0; t < ms && !done(); t += 10) {
            SDL_Delay(10);
            device.update(0.01);
        }
        return done();
    }
    void hold(AudioDevice& device, int ms) {
        waitFor(
            device, [] { return false; }, ms);
    }
    // Mono at 44.1 kHz held at a quarter of full scale: any cut is a full step.
    static std::vector<uint8_t> quarterLevel(int frames) {
        std::vector<uint8_t> level = audiotest::wavBytes(44100, 1, frames);
        for (size_t i = 44; i + 1 < level.size(); i += 2) {
            level[i] = 0x00;  // 0x2000
            level[i + 1] = 0x20;
        }
        return level;
    }
    // Plays `level` as clips a and b on the disk driver; what the driver recorded.
    using Player = std::function<void(MixerAudioDevice&, const AudioClipPtr&, const AudioClipPtr&)>;
    std::vector<float> record(const std::vector<uint8_t>& level, const Player& play) {
        const std::string raw = dir.path("mix.raw");
        {
            audiotest::Env driver("SDL_AUDIODRIVER", "disk");
            audiotest::Env file("SDL_DISKAUDIOFILE", raw);
            DataError error;
            auto device = MixerAudioDevice::open(error);
            AudioClipPtr a =
                device ? device->loadClip(dir.write("a.wav", level), "a", error) : nullptr;
            AudioClipPtr b =
                device ? device->loadClip(dir.write("b.wav", level), "b", error) : nullptr;
            if (!a || !b) {
                ADD_FAILURE() << error.str();
                return {};
            }
            play(*device, a, b);
        }
        return audiotest::readFloats(raw);
    }
    audiotest::TempDir dir;
};

// The largest jump between neighbouring samples of one channel, and the loudest sample.
struct Recorded {
    float step = 0, peak = 0;
};
Recorded measure(const std::vector<float>& out, size_t from = 0) {
    Recorded r;
    for (size_t i = std::max<size_t>(from, 2); i < out.size(); ++i) {
        r.step = std::max(r.step, std::fabs(out[i] - out[i - 2]));
        r.peak = std::max(r.peak, std::fabs(out[i]));
    }
    return r;
}

TEST_F(MixerAudioDeviceTest, CreateOpensTheMixerWithoutWarnings) {
    std::vector<std::string> warnings;
    auto device = AudioDevice::create(false, [&](const std::string& w) { warnings.push_back(w); });
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->isSilent());
    EXPECT_TRUE(warnings.empty());

    // The mixer is process-wide: a second device falls back to silence with one warning.
    auto second = AudioDevice::create(false, [&](const std::string& w) { warnings.push_back(w); });
    EXPECT_TRUE(second->isSilent());
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(MixerAudioDeviceTest, PlaysPitchedAndStopsATinyClip) {
    DataError error;
    auto device = MixerAudioDevice::open(error);
    ASSERT_TRUE(device) << error.str();
    const std::string file = dir.write("tiny.wav", audiotest::wavBytes(8000, 1, 4000));  // 0.5 s
    AudioClipPtr clip = device->loadClip(file, "tiny", error);
    ASSERT_TRUE(clip) << error.str();
    EXPECT_NEAR(clip->duration, 0.5, 0.001);  // converted to the output rate, same length
    SDL_ClearError();

    const SourceId src = device->createSource("effect");
    device->setVolume(src, 0.5f);
    device->setPitch(src, 1.5f);
    device->play(src, clip, true);
    device->playOneShot(src, clip);
    device->setPitch(src, 0.75f);
    device->playOneShot(src, clip);
    SDL_Delay(30);
    device->update(0.03);
    EXPECT_TRUE(device->isPlaying(src));
    EXPECT_EQ(device->source(src)->oneShots.size(), 2u);
    EXPECT_EQ(device->soundingChannels(src), 3);
    device->pause(src);
    EXPECT_EQ(device->soundingChannels(src), 3);
    device->stop(src);
    EXPECT_EQ(device->soundingChannels(src), 0);
    device->update(0.01);
    EXPECT_FALSE(device->isPlaying(src));
    EXPECT_TRUE(device->source(src)->oneShots.empty());
    EXPECT_STREQ(SDL_GetError(), "");
}

TEST_F(MixerAudioDeviceTest, ClipsOutlivingTheDeviceAreHarmless) {
    DataError error;
    AudioClipPtr clip;
    {
        auto device = MixerAudioDevice::open(error);
        ASSERT_TRUE(device) << error.str();
        clip = device->loadClip(dir.write("a.wav", audiotest::wavBytes(8000, 1, 8000)), "a", error);
        ASSERT_TRUE(clip) << error.str();
        const SourceId src = device->createSource("s");
        device->setPitch(src, 2.0f);
        device->play(src, clip, true);  // closes while playing
    }
    auto next = MixerAudioDevice::open(error);
    ASSERT_TRUE(next) << error.str();
    const SourceId src = next->createSource("s");
    next->play(src, clip, false);  // its samples are gone: it plays nothing
    next->update(0.01);
    EXPECT_FALSE(next->isPlaying(src));
}

// Long clips play from their file: the device decodes none of their samples itself.
TEST_F(MixerAudioDeviceTest, LongClipsStreamWithTheirControlsAndASwitchFadesBetweenThem) {
    DataError error;
    auto device = MixerAudioDevice::open(error);
    ASSERT_TRUE(device) << error.str();
    const int frames = int(MixerAudioDevice::kStreamSeconds * 8000) + 8000;
    AudioClipPtr first =
        device->loadClip(dir.write("a.wav", audiotest::wavBytes(8000, 1, frames)), "a", error);
    AudioClipPtr second =
        device->loadClip(dir.write("b.wav", audiotest::wavBytes(8000, 2, frames * 2)), "b", error);
    ASSERT_TRUE(first && second) << error.str();
    EXPECT_TRUE(first->streamed);
    EXPECT_NEAR(first->duration, MixerAudioDevice::kStreamSeconds + 1, 0.001);

    const SourceId music = device->createSource("music");
    device->setVolume(music, 0.5f);
    device->play(music, first, true);
    SDL_Delay(30);
    device->update(0.03);
    EXPECT_TRUE(device->isPlaying(music));
    EXPECT_TRUE(device->streaming(music));
    EXPECT_EQ(device->soundingChannels(music), 1);
    // Volume changes and pauses slide, and land on the value asked for, where they stay.
    auto lands = [&](float gain) {
        const bool reached = waitFor(
            *device, [&] { return device->musicGain() == device->musicTarget(); }, 1000);
        hold(*device, 50);
        return reached && device->musicGain() == gain && device->musicTarget() == gain;
    };
    EXPECT_TRUE(lands(0.5f)) << device->musicGain();
    device->setVolume(music, 0.25f);
    EXPECT_GT(device->musicGain(), 0.25f) << "the change did not slide";
    EXPECT_TRUE(lands(0.25f)) << device->musicGain();
    device->pause(music);
    EXPECT_FALSE(Mix_PausedMusic()) << "the pause did not turn it down first";
    EXPECT_TRUE(waitFor(
        *device, [] { return Mix_PausedMusic() != 0; }, 1000));
    EXPECT_EQ(device->musicGain(), 0.0f);
    device->setVolume(music, 0.3f);  // taken at the resume
    EXPECT_EQ(device->musicTarget(), 0.0f);
    device->setVolume(music, 0.25f);
    device->resume(music);
    EXPECT_FALSE(Mix_PausedMusic());
    EXPECT_TRUE(lands(0.25f)) << device->musicGain();
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME) << "the stream itself steps its volume";

    // The switch waits for the first to fade out, and counts as playing meanwhile.
    device->play(music, second, true);
    EXPECT_TRUE(device->isPlaying(music));
    EXPECT_EQ(device->musicTarget(), 0.0f);
    EXPECT_GT(device->musicGain(), 0.0f) << "the first was cut";
    EXPECT_TRUE(waitFor(
        *device,
        [&] { return device->musicTarget() > 0 && Mix_MusicDuration(nullptr) > first->duration; },
        2000));
    EXPECT_NEAR(Mix_MusicDuration(nullptr), second->duration, 0.01);
    EXPECT_TRUE(lands(0.25f)) << device->musicGain();
    EXPECT_TRUE(device->streaming(music));

    // A second long clip at once cannot share the stream: it is decoded and both sound.
    const SourceId other = device->createSource("other");
    device->play(other, first, false);
    EXPECT_FALSE(device->streaming(other));
    EXPECT_EQ(device->soundingChannels(other), 1);
    EXPECT_EQ(device->soundingChannels(music), 1);
    EXPECT_GE(device->decodedBytes(), size_t(frames) * 4);  // that one, and only it
    device->stop(other);

    device->stop(music);
    EXPECT_EQ(device->soundingChannels(music), 0);
    EXPECT_TRUE(waitFor(
        *device, [] { return !Mix_PlayingMusic(); }, 2000));  // faded out
}

// A constant level makes any cut a full step; a fade turns it down a little each sample.
TEST_F(MixerAudioDeviceTest, RecordedMusicNeverStepsAtASwitchOrAStop) {
    const std::vector<uint8_t> level =
        quarterLevel(int(MixerAudioDevice::kStreamSeconds + 1) * 44100);
    const Recorded r = measure(record(level, [&](MixerAudioDevice& device, auto& a, auto& b) {
        EXPECT_TRUE(a->streamed);
        const SourceId music = device.createSource("music");
        device.play(music, a, true);
        hold(device, 400);
        device.play(music, b, true);
        hold(device, 600);
        device.stop(music);
        hold(device, 400);
    }));
    EXPECT_NEAR(r.peak, 0.25f, 0.01f) << "the recording does not hold the music";
    EXPECT_LT(r.step, 0.01f);
}

// The levels the recording holds still for at least `frames` frames in a row, in order,
// neighbours that match merged.
std::vector<float> heldLevels(const std::vector<float>& out, size_t frames) {
    std::vector<float> levels;
    size_t run = 0;
    for (size_t i = 2; i < out.size(); i += 2) {
        run = std::fabs(out[i] - out[i - 2]) < 1e-6f ? run + 1 : 0;
        if (run != frames) continue;
        const float level = std::fabs(out[i]);
        if (levels.empty() || std::fabs(levels.back() - level) > 1e-4f) levels.push_back(level);
    }
    return levels;
}

// Streamed music at a constant level: whatever turns it up or down slides there, and lands.
TEST_F(MixerAudioDeviceTest, RecordedMusicSlidesToEveryVolumeAndPause) {
    const std::vector<uint8_t> level =
        quarterLevel(int(MixerAudioDevice::kStreamSeconds + 1) * 44100);
    struct Case {
        const char* name;
        std::function<void(MixerAudioDevice&, SourceId, const AudioClipPtr&)> act;
        float heard;  // the level it settles at
    };
    const Case cases[] = {
        {"muted", [](auto& d, SourceId m, auto&) { d.setVolume(m, 0); }, 0},
        {"unmuted", [](auto& d, SourceId m, auto&) { d.setVolume(m, 1); }, 0.25f},
        {"slider down", [](auto& d, SourceId m, auto&) { d.setVolume(m, 0.1f); }, 0.025f},
        {"slider up", [](auto& d, SourceId m, auto&) { d.setVolume(m, 0.8f); }, 0.2f},
        {"paused", [](auto& d, SourceId m, auto&) { d.pause(m); }, 0},
        {"resumed", [](auto& d, SourceId m, auto&) { d.resume(m); }, 0.2f},
        {"switched while sliding",
         [](auto& d, SourceId m, auto& b) {
             d.setVolume(m, 0.4f);
             d.update(0.001);
             SDL_Delay(20);
             d.play(m, b, true);
         },
         0.1f},
        {"stopped", [](auto& d, SourceId m, auto&) { d.stop(m); }, 0},
    };
    std::vector<float> expected{0.25f};
    const std::vector<float> out = record(level, [&](MixerAudioDevice& device, auto& a, auto& b) {
        const SourceId music = device.createSource("music");
        device.play(music, a, true);
        hold(device, 400);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            c.act(device, music, b);
            hold(device, c.name == std::string("switched while sliding") ? 800 : 300);
            EXPECT_EQ(device.musicGain(), device.musicTarget());
            expected.push_back(c.heard);
        }
    });
    // Every level is held for 100 ms or more: each change has ended well within its wait.
    const std::vector<float> held = heldLevels(out, 4410);
    ASSERT_EQ(held.size(), expected.size()) << "the recording does not hold each level";
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_NEAR(held[i], expected[i], 1e-4f) << "after " << (i ? cases[i - 1].name : "start");
    EXPECT_LT(measure(out).step, 0.01f);
}

// A looping effect at a constant level: every way it can go quiet or start turns it down or
// up over a few milliseconds, and a stopped one really ends, leaving no channel behind.
TEST_F(MixerAudioDeviceTest, RecordedEffectsNeverStepAndEndOnceStopped) {
    const std::vector<uint8_t> level = quarterLevel(44100);  // 1 s
    std::vector<std::string> stillSounding;
    int channels = 0;
    size_t resident = 1;
    const std::vector<float> out = record(level, [&](MixerAudioDevice& dev, auto& a, auto& b) {
        MixerAudioDevice* device = &dev;
        EXPECT_FALSE(a->streamed);
        SourceId src = device->createSource("effect");
        struct Case {
            const char* name;
            bool oneShot;
            std::function<void()> quieten;     // what turns the sound off
            std::function<void()> comeBack{};  // and on again, if anything
        };
        const Case cases[] = {
            {"stop", false, [&] { device->stop(src); }},
            {"replaced", false, [&] { device->play(src, b, true); }},
            {"destroyed", false, [&] { device->destroySource(src); }},
            {"paused", false, [&] { device->pause(src); }, [&] { device->resume(src); }},
            {"muted", false, [&] { device->setVolume(src, 0); },
             [&] { device->setVolume(src, 1); }},
            {"one-shot stopped", true, [&] { device->stop(src); }},
        };
        for (const Case& c : cases) {
            if (c.oneShot)
                device->playOneShot(src, a);
            else
                device->play(src, a, true);
            hold(*device, 150);
            c.quieten();
            hold(*device, 150);
            if (c.comeBack) {
                c.comeBack();
                hold(*device, 150);
            }
            device->stop(src);
            device->destroySource(src);
            hold(*device, 150);
            if (device->fadingChannels() || Mix_Playing(-1)) stillSounding.push_back(c.name);
            src = device->createSource("effect");
        }
        channels = device->channelCount();
        device->releaseUnused();
        resident = device->residentBytes();
    });
    EXPECT_TRUE(stillSounding.empty()) << stillSounding.front();
    EXPECT_LE(channels, 2) << "a stopped effect kept its channel";
    EXPECT_EQ(resident, 0u);
    const Recorded r = measure(out);
    // A replacement crossfades: the two overlap, but never both at full level.
    EXPECT_GE(r.peak, 0.24f) << "the recording does not hold the effect";
    EXPECT_LT(r.peak, 0.49f);
    EXPECT_LT(r.step, 0.01f);
    // The last 100 ms after the final stop are silent.
    EXPECT_EQ(measure(out, out.size() - 8820).peak, 0.0f);
}

// Quitting while music and an effect sound turns them down before the device closes.
TEST_F(MixerAudioDeviceTest, RecordedSoundFadesOutWhenTheDeviceCloses) {
    const std::vector<uint8_t> level =
        quarterLevel(int(MixerAudioDevice::kStreamSeconds + 1) * 44100);
    const std::vector<float> out = record(level, [&](MixerAudioDevice& device, auto& a, auto&) {
        const SourceId music = device.createSource("music");
        device.play(music, a, true);
        DataError error;
        AudioClipPtr effect = device.loadClip(dir.write("e.wav", quarterLevel(44100)), "e", error);
        ASSERT_TRUE(effect) << error.str();
        const SourceId src = device.createSource("effect");
        device.play(src, effect, true);
        hold(device, 400);
        EXPECT_TRUE(device.streaming(music));
    });
    ASSERT_GT(out.size(), 2u);
    EXPECT_GE(measure(out).peak, 0.49f) << "the recording does not hold both";
    EXPECT_LT(measure(out).step, 0.01f);
    EXPECT_EQ(std::max(std::fabs(out[out.size() - 1]), std::fabs(out[out.size() - 2])), 0.0f);
}

// Short clips decode at their first play, once; a release frees them unless they sound.
TEST_F(MixerAudioDeviceTest, SamplesDecodeOnceAndAReleaseFreesThoseNotSounding) {
    DataError error;
    auto device = MixerAudioDevice::open(error);
    ASSERT_TRUE(device) << error.str();
    AudioClipPtr longer =
        device->loadClip(dir.write("l.wav", audiotest::wavBytes(8000, 1, 4000)), "l", error);
    AudioClipPtr shorter =
        device->loadClip(dir.write("s.wav", audiotest::wavBytes(8000, 1, 200)), "s", error);
    ASSERT_TRUE(longer && shorter) << error.str();
    EXPECT_EQ(device->decodedBytes(), 0u);

    const SourceId src = device->createSource("effect");
    device->playOneShot(src, shorter);
    const size_t shortBytes = device->residentBytes();
    EXPECT_GT(shortBytes, 0u);
    device->playOneShot(src, longer);
    const size_t bothBytes = device->residentBytes();
    device->playOneShot(src, shorter);
    EXPECT_EQ(device->decodedBytes(), bothBytes);  // the second play decoded nothing

    // The short ones (25 ms) end while the long one (0.5 s) still sounds.
    ASSERT_TRUE(waitFor(
        *device, [&] { return device->soundingChannels(src) <= 1; }, 2000));
    ASSERT_EQ(device->soundingChannels(src), 1);
    device->releaseUnused();
    EXPECT_EQ(device->residentBytes(), bothBytes - shortBytes);
    EXPECT_TRUE(waitFor(
        *device, [&] { return device->soundingChannels(src) == 0; }, 2000));
    EXPECT_EQ(device->residentBytes(), 0u);  // gone when it ended

    device->playOneShot(src, shorter);  // decodes again
    EXPECT_EQ(device->decodedBytes(), bothBytes + shortBytes);
    EXPECT_EQ(device->soundingChannels(src), 1);
}

}  // namespace
}  // namespace quorvel
