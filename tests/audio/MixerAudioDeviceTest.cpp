// The mixer device on the dummy driver: opening, sharing the mixer, shutting down under clips.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/audio/MixerAudioDevice.h"
#include "tests/audio/AudioFixtures.h"

namespace quorvel {
namespace {

class MixerAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    audiotest::TempDir dir;
};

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
    std::string error;
    auto device = MixerAudioDevice::open(error);
    ASSERT_TRUE(device) << error;
    const std::string file = dir.write("tiny.wav", audiotest::wavBytes(8000, 1, 4000));  // 0.5 s
    AudioClipPtr clip = device->loadClip(file, "tiny", error);
    ASSERT_TRUE(clip) << error;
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
    std::string error;
    AudioClipPtr clip;
    {
        auto device = MixerAudioDevice::open(error);
        ASSERT_TRUE(device) << error;
        clip = device->loadClip(dir.write("a.wav", audiotest::wavBytes(8000, 1, 8000)), "a", error);
        ASSERT_TRUE(clip) << error;
        const SourceId src = device->createSource("s");
        device->setPitch(src, 2.0f);
        device->play(src, clip, true);  // closes while playing
    }
    auto next = MixerAudioDevice::open(error);
    ASSERT_TRUE(next) << error;
    const SourceId src = next->createSource("s");
    next->play(src, clip, false);  // its samples are gone: it plays nothing
    next->update(0.01);
    EXPECT_FALSE(next->isPlaying(src));
}

}  // namespace
}  // namespace quorvel
