// Timing on the silent device: clips and one-shots end by the clock update() advances.

#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "tests/audio/AudioFixtures.h"

namespace quorvel {
namespace {

// Drives a silent device by hand: SetUp loads one quarter-second clip and creates one source, then
// the tests play, pause and re-pitch it and step the clock with update(), so no test waits in real
// time. Results are read back from the source's own state or from the device's log.
class SilentAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataError error;
        quarter = device.loadClip(dir.write("q.wav", audiotest::wavBytes(8000, 1, 2000)), "q",
                                  error);  // 0.25 s
        ASSERT_TRUE(quarter) << error.str();
        src = device.createSource("effect");
    }

    audiotest::TempDir dir;
    SilentAudioDevice device;
    AudioClipPtr quarter;
    SourceId src = kNoSource;
};

TEST_F(SilentAudioDeviceTest, OneShotsExpireAtTheirEndTimes) {
    device.playOneShot(src, quarter);
    device.update(0.1);
    device.setPitch(src, 2.0f);  // the next one lasts half as long
    device.playOneShot(src, quarter);
    // A reference, not a copy: the checks after each later update() see the list as it then
    // stands.
    const auto& shots = device.source(src)->oneShots;
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_DOUBLE_EQ(shots[0].end, 0.25);
    EXPECT_DOUBLE_EQ(shots[1].end, 0.1 + 0.125);

    device.update(0.12);  // 0.22: both still sound
    EXPECT_EQ(shots.size(), 2u);
    // The second shot began at 0.1 and lasts 0.25 / 2 = 0.125, so it ends at 0.225, before the
    // first one's 0.25.
    device.update(0.01);  // 0.23: the pitched one has ended
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_DOUBLE_EQ(shots[0].end, 0.25);
    device.update(0.03);
    EXPECT_TRUE(shots.empty());
}

// Played time reaches 0.2 + 0.04 = 0.24, then 0.26; the 5 seconds spent paused must not count
// towards the 0.25.
TEST_F(SilentAudioDeviceTest, ClipEndsAfterItsDurationNotCountingPauses) {
    device.play(src, quarter, false);
    device.update(0.2);
    device.pause(src);
    device.update(5.0);
    device.resume(src);
    device.update(0.04);
    EXPECT_TRUE(device.isPlaying(src));
    device.update(0.02);
    EXPECT_FALSE(device.isPlaying(src));
    EXPECT_FALSE(device.isPaused(src));
}

TEST_F(SilentAudioDeviceTest, SettersClampAndPitchAppliesFromTheNextPlay) {
    // Volume is held to 0..1 and pitch to 0.1..4; NaN becomes volume 0 and pitch 1.
    const struct {
        float volume, pitch;
        float wantVolume, wantPitch;
    } cases[] = {{-1, 0, 0, 0.1f}, {0.5f, 1, 0.5f, 1}, {3, 9, 1, 4}, {NAN, NAN, 0, 1}};
    for (const auto& c : cases) {
        device.setVolume(src, c.volume);
        device.setPitch(src, c.pitch);
        EXPECT_FLOAT_EQ(device.source(src)->volume, c.wantVolume) << c.volume;
        EXPECT_FLOAT_EQ(device.source(src)->pitch, c.wantPitch) << c.pitch;
    }

    // The last case left the pitch at 1, so this play lasts 0.25; only the replay at 0.5 stretches
    // to 0.25 / 0.5.
    device.play(src, quarter, false);
    device.setPitch(src, 0.5f);
    EXPECT_DOUBLE_EQ(device.source(src)->length, 0.25);
    device.play(src, quarter, false);
    EXPECT_DOUBLE_EQ(device.source(src)->length, 0.5);
}

TEST(SilentAudioDevice, LogKeepsTheNewestEntriesPastItsLimit) {
    SilentAudioDevice device;
    const SourceId src = device.createSource("s");
    device.setLogLimit(8);
    std::vector<float> heard;
    device.setLogListener([&](const AudioLogEntry& e) { heard.push_back(e.volume); });
    for (int i = 0; i <= 20; ++i)
        device.setVolume(src, float(i) / 20);
    // The listener hears all 21 changes, whatever the log has dropped.
    EXPECT_EQ(heard.size(), 21u);
    ASSERT_FALSE(device.log().empty());
    EXPECT_LE(device.log().size(), 8u);
    const auto& log = device.log();
    // Walks back from the newest entry, 20/20, then 19/20, because the log may hold fewer than 8.
    for (size_t k = 0; k < log.size(); ++k) {
        EXPECT_EQ(log[log.size() - 1 - k].volume, float(20 - int(k)) / 20) << k;
    }
}

TEST(AudioDeviceCreate, HeadlessIsSilent) {
    EXPECT_TRUE(AudioDevice::create(true)->isSilent());
}

}  // namespace
}  // namespace quorvel
