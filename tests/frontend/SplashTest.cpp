// The splash scene: its logo frames in order with the chime, the fade, and the title after.
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "frontend/Splash.h"
#include "tests/frontend/FrontendFixture.h"

#include <cstdio>

namespace quorvel::testing {
namespace {

using SplashScene = FrontendTest;

std::vector<std::string> framePaths() {
    std::vector<std::string> out;
    for (int i = 0; i < Splash::kFrameCount; ++i) {
        char p[32];
        std::snprintf(p, sizeof p, "Sprites/Splash/%02d", i);
        out.push_back(Engine::current()->resources().sprite(p)->path());
    }
    return out;
}

TEST_F(SplashScene, ShowsEveryFrameOnceInOrderThenFadesAndLoadsTheTitle) {
    open("SplashScene");
    EXPECT_EQ(comp<Image>("Canvas/SplashImage")->transform().localScale(), (Vec3{0.4f, 0.4f, 0}));
    std::vector<std::string> shown;
    double start = engine().time();
    double faded = -1;
    ASSERT_TRUE(host->stepUntil(
        [&] {
            if (sceneName() != "SplashScene") return true;
            std::string s = spriteOf("Canvas/SplashImage");
            if (!s.empty() && (shown.empty() || shown.back() != s)) shown.push_back(s);
            if (faded < 0 && comp<Image>("Canvas/SplashImage")->color.a <= 0) {
                faded = engine().time() - start;
                Color bg = comp<Camera>("Main Camera")->backgroundColor;
                EXPECT_LE(std::max({bg.r, bg.g, bg.b}), 0.02f);  // black by then
                EXPECT_EQ(bg.a, 1);                              // alpha untouched
            }
            return false;
        },
        400));
    EXPECT_EQ(shown, framePaths());  // 00 first, 41 last, none twice
    EXPECT_NEAR(faded, 3.0, 0.1);    // 0.1 + 42/30 + 0.5 + 1
    EXPECT_EQ(sceneName(), "TitleScene");
    EXPECT_TRUE(has(played(), "splash"));
}

TEST_F(SplashScene, StartsOnTheFirstLogoFrameAndLetsTheFramesGoWithTheSplash) {
    open("SplashScene");
    host->step();
    // Never an empty (white) box before the logo starts.
    EXPECT_EQ(spriteOf("Canvas/SplashImage"), framePaths().front());
    std::weak_ptr<Sprite> frame = engine().resources().sprite("Sprites/Splash/05");
    std::weak_ptr<Sprite> last = engine().resources().sprite("Sprites/Splash/41");
    ASSERT_TRUE(waitForScene("TitleScene", 400));
    EXPECT_TRUE(frame.expired());
    EXPECT_TRUE(last.expired());
}

TEST_F(SplashScene, ReactivatingRestartsFromTheFirstFrameWithOneSequence) {
    open("SplashScene");
    host->runSeconds(1.0f);
    GameObject* splash = at("Splash");
    std::string before = spriteOf("Canvas/SplashImage");
    splash->setActive(false);
    host->step();
    splash->setActive(true);
    ASSERT_TRUE(host->stepUntil([&] { return spriteOf("Canvas/SplashImage") != before; }, 30));
    EXPECT_EQ(spriteOf("Canvas/SplashImage"), framePaths().front());
    // A second sequence still running would load the title about a second early.
    host->runSeconds(2.75f);
    EXPECT_EQ(sceneName(), "SplashScene");
    EXPECT_TRUE(waitForScene("TitleScene", 30));
    std::vector<std::string> clips = played();
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "splash"), 2);
}

TEST_F(SplashScene, AFrameLongerThanTheFadeEndsItAtOnceWithChannelsBelowZero) {
    // Frames are cut at 1/3 s; the time scale makes a 1.5 s game frame of a 0.25 s one.
    makeHost(0.25f);
    open("SplashScene");
    engine().setTimeScale(6);
    Color bg0 = comp<Camera>("Main Camera")->backgroundColor;
    ASSERT_TRUE(host->stepUntil([&] { return engine().sceneChangePending(); }, 200));
    // One fade step of 1.5 s: unclamped, and the title is asked for right after it.
    EXPECT_FLOAT_EQ(comp<Image>("Canvas/SplashImage")->color.r, -0.5f);
    EXPECT_FLOAT_EQ(comp<Image>("Canvas/SplashImage")->color.a, -0.5f);
    Color bg = comp<Camera>("Main Camera")->backgroundColor;
    EXPECT_FLOAT_EQ(bg.g, bg0.g - 1.5f);
    EXPECT_EQ(bg.a, bg0.a);
    host->step();
    EXPECT_EQ(sceneName(), "TitleScene");
}

TEST_F(SplashScene, TheChimeKeepsTheSoundVolumeAParentSet) {
    struct Case {
        const char* settings;  // the stored settings ("" for none)
        float volume;          // of the chime, as a part of the scene's; 0: not played
    };
    const Case cases[] = {{"", 1},
                          {R"({ "EffectVolume": 0, "BGMVolume": 0 })", 0},
                          {R"({ "EffectVolume": 0, "BGMVolume": 100 })", 0},
                          {R"({ "EffectMuted": 1 })", 0},  // a file from before the volumes
                          {R"({ "EffectVolume": 50 })", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        std::filesystem::remove_all(root / "data");
        if (*c.settings) writeTextFile(root, "data/settings.json", c.settings);
        makeHost(1.0f / 60.0f);
        open("SplashScene");
        auto* chime = comp<AudioSource>("Splash");
        ASSERT_TRUE(chime);
        const float own = chime->volume;
        host->runSeconds(0.3f);
        EXPECT_EQ(has(played(), "splash"), c.volume > 0);
        if (c.volume > 0) {
            EXPECT_NEAR(chime->volume, own * c.volume, 0.01f);
        }
    }
}

}  // namespace
}  // namespace quorvel::testing
