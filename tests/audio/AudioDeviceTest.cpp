// Behaviour shared by both devices: the mixer runs on the dummy driver here.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "tests/audio/AudioFixtures.h"

namespace quorvel {
namespace {

using audiotest::TempDir;
using audiotest::wavBytes;

// The test parameter: every TEST_P below runs once for each value.
enum class Kind { Silent, Mixer };

// Gives a null pointer with the reason in the error when the mixer cannot open. The silent device
// has no such path and leaves the error alone.
std::unique_ptr<AudioDevice> makeDevice(Kind kind, DataError& error) {
    if (kind == Kind::Silent) return std::make_unique<SilentAudioDevice>();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return MixerAudioDevice::open(error);
}

// Gives each test a fresh device, three clips of clearly different lengths and one source. Tests
// pick the short clip to see an end and the long one to see something still sounding.
class AudioDeviceTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        DataError error;
        device = makeDevice(GetParam(), error);
        ASSERT_TRUE(device) << error.str();
        shortClip = load(dir.write("short.wav", wavBytes(22050, 1, 1102)), "short");  // 0.05 s
        longClip = load(dir.write("long.wav", wavBytes(22050, 2, 44100)), "long");    // 2 s
        other = load(dir.write("other.wav", wavBytes(11025, 1, 11025)), "other");     // 1 s
        // load only records a failure and returns null, so this stops the test before a null clip
        // is used.
        ASSERT_TRUE(shortClip && longClip && other);
        effect = device->createSource("effect");
    }

    // Loads through the device under test. It cannot use ASSERT because it returns a value, so a
    // failed load comes back as a null pointer.
    AudioClipPtr load(const std::string& file, const std::string& name) {
        DataError error;
        AudioClipPtr clip = device->loadClip(file, name, error);
        EXPECT_TRUE(clip) << error.str();
        return clip;
    }

    // Steps in 10 ms frames (real time for the mixer) until `done` or `seconds` have passed.
    template <typename Pred>
    bool runUntil(Pred done, double seconds) {
        // The update comes before the test of the condition, so at least one step is made even
        // when the condition already holds.
        for (double t = 0; t < seconds; t += 0.01) {
            // The mixer plays on SDL's own clock, so real time has to pass between updates. The
            // silent device needs no wait, which keeps its runs quick.
            if (GetParam() == Kind::Mixer) SDL_Delay(10);
            device->update(0.01);
            if (done()) return true;
        }
        return false;
    }
    void run(double seconds) {
        // The condition never holds, so the full time passes and the result means nothing.
        runUntil([] { return false; }, seconds);
    }

    // Members are destroyed in reverse order, so the clips and the device go before the folder
    // that holds their files.
    TempDir dir;
    std::unique_ptr<AudioDevice> device;
    AudioClipPtr shortClip, longClip, other;
    SourceId effect = kNoSource;
};

TEST_P(AudioDeviceTest, LoadedClipsKnowTheirDuration) {
    // 1102 frames at 22050 a second are 0.04998 s, hence the tolerance.
    EXPECT_NEAR(shortClip->duration, 0.05, 0.001);
    EXPECT_NEAR(longClip->duration, 2.0, 0.001);
    EXPECT_EQ(longClip->name, "long");
}

TEST_P(AudioDeviceTest, PlayReplacesTheCurrentClip) {
    device->play(effect, longClip, true);
    run(0.05);
    device->play(effect, other, false);
    const AudioSourceState* s = device->source(effect);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->clip, other);
    EXPECT_FALSE(s->loop);
    // The first clip had run for 0.05 s. No update follows the second play, so the position must
    // be exactly zero.
    EXPECT_DOUBLE_EQ(s->position, 0.0);
    EXPECT_TRUE(device->isPlaying(effect));
}

TEST_P(AudioDeviceTest, OneShotsOverlayTheClipAndStopSilencesThemAll) {
    device->play(effect, longClip, true);
    device->playOneShot(effect, other);
    device->playOneShot(effect, other);
    device->update(0.01);
    const AudioSourceState* s = device->source(effect);
    EXPECT_EQ(s->clip, longClip);
    EXPECT_TRUE(device->isPlaying(effect));
    ASSERT_EQ(s->oneShots.size(), 2u);
    // The same clip is started twice, and each start needs a slot of its own or the second would
    // cut off the first.
    EXPECT_NE(s->oneShots[0].slot, s->oneShots[1].slot);

    device->stop(effect);
    run(0.05);
    EXPECT_FALSE(device->isPlaying(effect));
    // The state pointer taken before the stop is read again here, so it must go on showing the
    // live state of the source.
    EXPECT_TRUE(s->oneShots.empty());
    EXPECT_EQ(s->clip, longClip);  // stays assigned
}

TEST_P(AudioDeviceTest, EndedOneShotsFreeTheirSlots) {
    device->play(effect, longClip, true);
    device->playOneShot(effect, shortClip);
    device->playOneShot(effect, longClip);
    // The short one-shot ends after about 0.05 s while the long one lasts 2 s, so the count passes
    // through one well before the time runs out.
    EXPECT_TRUE(runUntil([&] { return device->source(effect)->oneShots.size() == 1; }, 2.0));
    EXPECT_EQ(device->source(effect)->oneShots[0].clip, longClip);
    EXPECT_TRUE(device->isPlaying(effect));
}

TEST_P(AudioDeviceTest, OneShotBeyondTheLastSlotReplacesTheOldest) {
    for (int i = 0; i < AudioDevice::kOneShotsPerSource; ++i)
        device->playOneShot(effect, other);
    // Copied as a number before the next call, which removes that entry from the list.
    const int oldestSlot = device->source(effect)->oneShots.front().slot;
    device->playOneShot(effect, longClip);
    const auto& shots = device->source(effect)->oneShots;
    ASSERT_EQ(int(shots.size()), AudioDevice::kOneShotsPerSource);
    // The list runs from oldest to newest. The newcomer goes to the back although it takes over
    // the slot of the entry that was at the front.
    EXPECT_EQ(shots.back().clip, longClip);
    EXPECT_EQ(shots.back().slot, oldestSlot);
}

TEST_P(AudioDeviceTest, PauseHoldsTheClipAndResumeContinues) {
    device->pause(effect);  // nothing playing: no effect
    EXPECT_FALSE(device->isPaused(effect));

    device->play(effect, longClip, false);
    device->playOneShot(effect, longClip);
    run(0.1);
    device->pause(effect);
    // Read after the pause, so the exact comparison below proves that updates no longer move the
    // position.
    const double at = device->source(effect)->position;
    run(0.1);
    EXPECT_FALSE(device->isPlaying(effect));
    EXPECT_TRUE(device->isPaused(effect));
    EXPECT_DOUBLE_EQ(device->source(effect)->position, at);
    EXPECT_EQ(device->source(effect)->oneShots.size(), 1u);  // one-shots do not pause

    device->resume(effect);
    EXPECT_TRUE(device->isPlaying(effect));
    run(0.05);
    EXPECT_GT(device->source(effect)->position, at);
}

TEST_P(AudioDeviceTest, LoopFlagDecidesWhetherTheClipEnds) {
    const SourceId music = device->createSource("music");
    // The same clip plays on two sources with only the loop flag different. When the plain one has
    // ended, the looping one must still sound.
    device->play(music, shortClip, true);
    device->play(effect, shortClip, false);
    EXPECT_TRUE(runUntil([&] { return !device->isPlaying(effect); }, 2.0));
    EXPECT_TRUE(device->isPlaying(music));
    EXPECT_TRUE(device->source(music)->loop);
    EXPECT_EQ(device->source(effect)->clip, shortClip);  // ended, still assigned
}

TEST_P(AudioDeviceTest, AClipStartedAfterAPauseRunsToItsEnd) {
    device->play(effect, longClip, true);
    device->pause(effect);
    // Stopping has to clear the pause as well. If it lingered, the next clip would be held and
    // never reach its end.
    device->stop(effect);
    device->play(effect, shortClip, false);
    EXPECT_TRUE(device->isPlaying(effect));
    EXPECT_TRUE(runUntil([&] { return !device->isPlaying(effect); }, 2.0));
}

TEST_P(AudioDeviceTest, ClipOutlivesTheCallersPointer) {
    // Loads the long file a second time under another name, so the fixture's own pointer does not
    // keep this clip alive.
    AudioClipPtr clip = load(dir.path("long.wav"), "dropped");
    device->play(effect, clip, true);
    device->playOneShot(effect, clip);
    // From here on only the device holds the clip, through the source and its one-shot.
    clip.reset();
    run(0.05);
    ASSERT_TRUE(device->source(effect)->clip);
    EXPECT_EQ(device->source(effect)->clip->name, "dropped");
    device->play(effect, other, false);  // drops the last reference while it still sounds
    device->stop(effect);
    EXPECT_FALSE(device->isPlaying(effect));
}

TEST_P(AudioDeviceTest, LogRecordsEveryCallWithTheSourceState) {
    device->setVolume(effect, 2.0f);  // clamped
    device->setPitch(effect, 1.5f);
    device->setLoop(effect, true);
    device->play(effect, longClip, true);
    device->playOneShot(effect, other);
    device->pause(effect);
    device->resume(effect);
    device->stop(effect);
    // This call and the next must leave no trace in the log, which is why eight entries are
    // expected from ten calls.
    device->play(kNoSource, other, false);  // unknown source: ignored
    device->play(effect, nullptr, false);   // no clip: ignored

    struct Want {
        AudioAction action;
        const char* clip;
    };
    // The clip is empty for the three settings because nothing is assigned yet. A one-shot logs
    // its own clip, while pause, resume and stop log the assigned one.
    const Want want[] = {{AudioAction::SetVolume, ""},        {AudioAction::SetPitch, ""},
                         {AudioAction::SetLoop, ""},          {AudioAction::Play, "long"},
                         {AudioAction::PlayOneShot, "other"}, {AudioAction::Pause, "long"},
                         {AudioAction::Resume, "long"},       {AudioAction::Stop, "long"}};
    const auto& log = device->log();
    ASSERT_EQ(log.size(), std::size(want));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].source, "effect") << i;
        EXPECT_EQ(log[i].action, want[i].action) << i;
        EXPECT_EQ(log[i].clip, want[i].clip) << i;
        EXPECT_FLOAT_EQ(log[i].volume, 1.0f) << i;
        // Each entry holds the state after its call. Volume is clamped from 2 to 1 at once, pitch
        // is 1.5 from the second entry on, and loop is set from the third.
        EXPECT_FLOAT_EQ(log[i].pitch, i == 0 ? 1.0f : 1.5f) << i;
        EXPECT_EQ(log[i].loop, i >= 2) << i;
    }
    EXPECT_EQ(log[4].str(), "effect PlayOneShot other loop=1 volume=1 pitch=1.5");

    device->clearLog();
    EXPECT_TRUE(device->log().empty());
}

TEST_P(AudioDeviceTest, DestroyedSourceIgnoresCallsAndIdsAreNotReused) {
    device->play(effect, longClip, true);
    device->destroySource(effect);
    // Emptied after the destroy, so the later check sees only whether the play on the dead id was
    // logged.
    device->clearLog();
    device->play(effect, other, false);
    EXPECT_FALSE(device->source(effect));
    EXPECT_FALSE(device->isPlaying(effect));
    EXPECT_TRUE(device->log().empty());
    const SourceId next = device->createSource("next");
    // A fresh id keeps a caller that still holds the old one from steering somebody else's source.
    EXPECT_NE(next, effect);
    device->play(next, other, false);  // reuses the freed channels
    EXPECT_TRUE(device->isPlaying(next));
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioDeviceTest, ::testing::Values(Kind::Silent, Kind::Mixer),
                         [](const auto& info) {
                             // Names the runs by device. Without this, gtest would number them and
                             // a failure would not show which device it came from.
                             return info.param == Kind::Silent ? "Silent" : "Mixer";
                         });

}  // namespace
}  // namespace quorvel
