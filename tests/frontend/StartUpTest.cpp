// What a restart keeps: the volumes, the mute switches and the chosen language; and every way
// into the game shows the title in the player's language, whatever scene it starts at.
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "framework/LocaleDropdown.h"
#include "frontend/MenuScript.h"
#include "tests/frontend/FrontendFixture.h"
#include "tests/support/ScopedEnv.h"

#include <cstdlib>
#include <optional>

namespace quorvel::testing {
namespace {

// The device language for one test.
struct SystemLanguage : quorvel::testing::ScopedEnv {
    explicit SystemLanguage(const char* posixLocale) : ScopedEnv("LC_ALL", posixLocale) {}
};

using StartUp = FrontendTest;

TEST_F(StartUp, VolumesMutesAndLanguageComeBackAtTheNextStart) {
    SystemLanguage english("en_GB.UTF-8");
    makeHost(1.0f / 60.0f);
    open("MenuScene");
    SoundManager* sm = SoundManager::Instance();
    sm->SetBGMVolume(0);
    sm->SetEffectVolume(0.4f);
    at("MainCanvas/PopupSet")->setActive(true);
    host->step();
    auto* language = comp<LocaleDropdown>("MainCanvas/PopupSet/Panel/Language");
    ASSERT_TRUE(language);
    const int japanese = 7;
    ASSERT_EQ(Localization::instance().availableLocales()[japanese].code, "ja");
    language->dropdown->setValue(japanese);  // as the child picks it from the list
    ASSERT_EQ(Localization::instance().selectedIndex(), japanese);

    makeHost(1.0f / 60.0f);  // the program ends and starts again on the same data folder
    SoundManager::bgmMuted.Value(false);
    SoundManager::effectMuted.Value(true);
    open("MenuScene");
    sm = SoundManager::Instance();
    EXPECT_FLOAT_EQ(sm->bgmSource->volume, 0);
    EXPECT_TRUE(SoundManager::bgmMuted.Value());
    EXPECT_NEAR(sm->effectSource->volume, 0.4f, 0.001f);
    EXPECT_FALSE(SoundManager::effectMuted.Value());
    host->step();
    EXPECT_EQ(Localization::instance().selectedIndex(), japanese);
    at("MainCanvas/PopupSet")->setActive(true);
    host->step();
    EXPECT_EQ(comp<Dropdown>("MainCanvas/PopupSet/Panel/Language")->value(), japanese);
    EXPECT_FLOAT_EQ(comp<Slider>("MainCanvas/PopupSet/Panel/Music")->value(), 0);
}

TEST_F(StartUp, AFileWithOnlyTheMuteFlagStillSilencesTheMusic) {
    writeTextFile(root, "data/settings.json", R"({ "BGMMuted": 1, "EffectMuted": 0 })");
    makeHost(1.0f / 60.0f);
    open("MenuScene");
    SoundManager* sm = SoundManager::Instance();
    EXPECT_FLOAT_EQ(sm->bgmSource->volume, 0);
    EXPECT_TRUE(SoundManager::bgmMuted.Value());
    EXPECT_FLOAT_EQ(sm->effectSource->volume, 1);  // the scene's own volume
}

TEST_F(StartUp, TitleOpenedDirectlyShowsTheArtOfTheSystemOrStoredLanguage) {
    struct Case {
        const char* posix;
        int stored;  // "LanguageIdx" in the file, -1 for none
        const char* code;
    };
    const Case cases[] = {{"ko_KR.UTF-8", -1, "ko"},
                          {"ja_JP.UTF-8", -1, "ja"},
                          {"ko_KR.UTF-8", 7, "ja"},
                          {"de_DE.UTF-8", -1, "en"},
                          {"in_ID.UTF-8", -1, "in"}};  // the old code for Indonesian
    for (const Case& c : cases) {
        SystemLanguage lang(c.posix);
        std::filesystem::remove_all(root / "data");
        if (c.stored >= 0)
            writeTextFile(root, "data/settings.json",
                          "{ \"LanguageIdx\": " + std::to_string(c.stored) + " }");
        makeHost(1.0f / 60.0f);
        open("TitleScene");  // the first frame: the tables are still being read
        host->step();
        SpritePtr art = comp<SpriteRenderer>("ImgTitle")->sprite;
        ASSERT_TRUE(art) << c.posix;
        EXPECT_EQ(art->path(),
                  engine().resources().sprite(std::string("Title/") + c.code + "/T_1")->path())
            << c.posix << " stored " << c.stored;
    }
}

}  // namespace
}  // namespace quorvel::testing
