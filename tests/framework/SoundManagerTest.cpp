// The sound manager's two channels, volumes, mute flags and follow-up actions.
#include "engine/scene/World.h"
#include "engine/settings/Settings.h"
#include "framework/Ref.h"
#include "framework/SoundManager.h"
#include "tests/framework/FrameworkFixture.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Opens a scene whose sound manager has a container and steps it once before taking the instance.
// An instance made on demand would have no container, and no clip could be found by name.
class SoundManagerTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(openScene("First"));
        host->step();
        sm = SoundManager::Instance();
        ASSERT_TRUE(sm->soundContainer);
        // Drops what the scene's own start-up logged, so audioLines() holds only what the test
        // itself caused.
        engine().audio()->clearLog();
    }
    SoundManager* sm = nullptr;
};

// The second argument picks the channel: false is music, true is effects. Each music Play stops
// the channel first, even when the same clip is already on it, which is why the log shows two Stop
// and Play pairs.
TEST_F(SoundManagerTest, MusicRestartsFromTheBeginningAndRepeats) {
    sm->Play("ingame", false, false, 0, nullptr, 1);
    host->runSeconds(0.2f);
    sm->Play("ingame", false, false, 0, nullptr, 1);
    EXPECT_EQ(audioLines(), (std::vector<std::string>{"Music Stop", "Music Play ingame",
                                                      "Music Stop", "Music Play ingame"}));
    // The call passed false for looping, yet the music repeats: the music channel does not follow
    // that argument.
    EXPECT_TRUE(audioLog().back().loop);
    EXPECT_TRUE(sm->bgmSource->isPlaying());
    host->runSeconds(1.0f);  // longer than the clip: it repeats
    EXPECT_TRUE(sm->bgmSource->isPlaying());
}

TEST_F(SoundManagerTest, LoopingEffectsMixWithOneShotsAndStopTogether) {
    sm->Play("loop", true, true, 0, nullptr, 1);
    sm->Play("fx", true, false, 0, nullptr, 1);
    EXPECT_EQ(audioLines(),
              (std::vector<std::string>{"Effect Play loop", "Effect PlayOneShot fx"}));
    // The one-shot is mixed over the loop, so the channel still plays its own clip.
    EXPECT_TRUE(sm->effectSource->isPlaying());
    sm->Play("loop2", true, true, 0, nullptr, 1);  // the second loop replaces the first
    EXPECT_EQ(sm->effectSource->clip->name, "loop2");
    sm->StopEffectPlay();
    EXPECT_FALSE(sm->effectSource->isPlaying());
    EXPECT_EQ(audioLines().back(), "Effect Stop");
    EXPECT_TRUE(sm->effectSource->loop);  // the repeat setting stays on
    sm->Play("fx", true, false, 0, nullptr, 1);
    EXPECT_FALSE(sm->effectSource->isPlaying());  // a one-shot is not the channel's clip
}

TEST_F(SoundManagerTest, AMissingClipPlaysNothing) {
    sm->Play("nope", true, false, 0, nullptr, 1);
    sm->Play("nope", false, true, 0, nullptr, 1);
    // Only lines with "Play" are refused, which covers PlayOneShot too. A "Music Stop" may be
    // there, since the music channel stops before it looks at the missing clip.
    for (const std::string& l : audioLines())
        EXPECT_EQ(l.find("Play"), std::string::npos) << l;
}

TEST_F(SoundManagerTest, PauseAndResumeMusic) {
    sm->Play("menu", false, true, 0, nullptr, 1);
    sm->PausePlay();
    EXPECT_TRUE(sm->bgmSource->isPaused());
    sm->RestartPlay();
    EXPECT_TRUE(sm->bgmSource->isPlaying());
    sm->StopPlay();
    EXPECT_FALSE(sm->bgmSource->isPlaying());
}

TEST_F(SoundManagerTest, VolumesStoreTheirMuteFlags) {
    std::vector<bool> heard;
    // bgmMuted is static and outlives this test, while the callback writes to a local vector. It
    // is therefore cleared again once the list has been compared.
    SoundManager::bgmMuted.OnChange = [&](bool v) { heard.push_back(v); };
    struct Case {
        float volume;
        bool muted;
    };
    // Zero and anything below count as muted, and -1 reaches the source as given, not clamped. The
    // repeated -1 changes nothing but still notifies, so four calls give four entries.
    for (Case c : {Case{0, true}, Case{0.5f, false}, Case{-1, true}, Case{-1, true}}) {
        sm->SetBGMVolume(c.volume);
        EXPECT_EQ(SoundManager::bgmMuted.Value(), c.muted) << c.volume;
        // The flag is stored as 1 or 0; reading -1 would mean the key was never written.
        EXPECT_EQ(engine().settings().getInt("BGMMuted", -1), c.muted ? 1 : 0) << c.volume;
        EXPECT_FLOAT_EQ(sm->bgmSource->volume, c.volume);
    }
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, true}));  // the repeat notifies too
    SoundManager::bgmMuted.OnChange = nullptr;
    sm->SetEffectVolume(0.25f);
    EXPECT_EQ(engine().settings().getInt("EffectMuted", -1), 0);
    EXPECT_FALSE(SoundManager::effectMuted.Value());
}

TEST_F(SoundManagerTest, TheFollowUpActionWaitsOneSecondOfGameTime) {
    int calls = 0;
    sm->Play(
        "fx", true, false, 0, [&] { ++calls; }, 1);
    EXPECT_TRUE(sm->AfterPlayCo.running());
    host->runSeconds(0.5f);
    // With the time scale at 0 the wait must stand still. Half a second has passed before this and
    // 0.6 s follows after it, 1.1 s of game time in all, so the action runs only in the last
    // stretch; the 2 s between do not count.
    World::current()->setTimeScale(0);
    host->runSeconds(2.0f);
    EXPECT_EQ(calls, 0);
    World::current()->setTimeScale(1);
    host->runSeconds(0.6f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sm->AfterPlayCo.running());
    sm->Play(
        "fx", true, false, 0, [&] { ++calls; }, 1);
    // Cancels the waiting action: 1.5 s is longer than its wait, yet the count stays at 1.
    sm->StopAfter();
    host->runSeconds(1.5f);
    EXPECT_EQ(calls, 1);
}

// Writing the value already held notifies as well, so two writes of false to a false Ref give two
// calls. Code that listens must not take a call for a change.
TEST(RefTest, EveryWriteNotifiesAndTextIsTheValue) {
    Ref<bool> r(false);
    int n = 0;
    r.OnChange = [&](bool) { ++n; };
    r.Value(false);
    r.Value(false);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(r.ToString(), "False");
    Ref<int> i(7);
    EXPECT_EQ(i.ToString(), "7");
}

TEST_F(SoundManagerTest, ASceneChangeForgetsClipsNothingElseHolds) {
    writeWav(root / "sounds" / "extra.wav", 0.3f);  // in no container
    DataError clipErr;
    AudioClipPtr loose = loadAudioClip("sounds/extra.wav", clipErr);
    ASSERT_TRUE(loose) << clipErr.str();
    ASSERT_EQ(engine().audio()->cachedClip("sounds/extra.wav"), loose);  // loaded once
    // Lets go of the test's own pointer, so nothing but the cache knows the clip when the scene
    // changes. Kept alive here, the clip would still be found afterwards and the test would prove
    // nothing.
    loose.reset();
    ASSERT_TRUE(openScene("Second"));
    EXPECT_FALSE(engine().audio()->cachedClip("sounds/extra.wav"));
    // The surviving sound manager's container still holds its clips: they stay the same.
    EXPECT_EQ(engine().audio()->cachedClip("sounds/fx.wav"), sm->soundContainer->find("fx"));
    EXPECT_TRUE(loadAudioClip("sounds/extra.wav", clipErr)) << clipErr.str();  // loads again
}

}  // namespace
