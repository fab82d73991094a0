// The first-start language choice: the device's language picks a position of the game's own
// twelve-locale list, which becomes the selected locale and the stored "LanguageIdx".
#include "engine/host/HeadlessHost.h"
#include "engine/localization/Localization.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/settings/Settings.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameManager.h"

#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace quorvel;

namespace {

// The device language for one test.
struct SystemLanguage : quorvel::testing::ScopedEnv {
    // In POSIX, LC_ALL overrides LANG and the other locale variables, so setting this one is
    // enough whatever the machine itself uses.
    explicit SystemLanguage(const char* posixLocale) : ScopedEnv("LC_ALL", posixLocale) {}
};

TEST(InitLanguage, TheDeviceLanguageSelectsItsOwnLocaleAndStoresItsPosition) {
    struct Case {
        const char* posixLocale;
        const char* code;
    };
    // The German row expects English. The two Chinese rows differ only in region, which has to
    // pick the script, and "in" is the former code for Indonesian, now "id".
    for (Case c :
         {Case{"de_DE.UTF-8", "en"}, Case{"zh_CN.UTF-8", "zh-Hans"}, Case{"zh_TW.UTF-8", "zh-Hant"},
          Case{"es_ES.UTF-8", "es"}, Case{"pt_BR.UTF-8", "pt"}, Case{"ja_JP.UTF-8", "ja"},
          Case{"ko_KR.UTF-8", "ko"}, Case{"in_ID.UTF-8", "id"}, Case{"fr_FR.UTF-8", "fr"}}) {
        SystemLanguage lang(c.posixLocale);
        // Each row gets its own registry and host, built after the language is set. The
        // Localization instance is shared between rows, which is why it is moved to "nl" below.
        Registry registry;
        registerEngineTypes(registry);
        registerFrameworkTypes(registry);
        HeadlessHost::Config config;
        config.stringTables = {"Quorvel"};
        HeadlessHost host(registry, config);
        host.step();  // the string tables are in
        Localization& loc = Localization::instance();
        ASSERT_TRUE(loc.isInitialized());
        loc.selectLocale("nl");  // start away from every expected locale

        GameManager* gm = GameManager::Instance();
        gm->initLangauge();
        ASSERT_NE(loc.selectedLocale(), nullptr);
        EXPECT_EQ(loc.selectedLocale()->code, c.code) << c.posixLocale;
        // The manager's field, the stored setting and the selected locale must agree on one
        // position.
        EXPECT_EQ(gm->LanguageIdx, loc.selectedIndex()) << c.posixLocale;
        // The fallback of -1 makes a missing entry fail the comparison.
        EXPECT_EQ(host.engine().settings().getInt("LanguageIdx", -1), loc.selectedIndex())
            << c.posixLocale;
    }
    // The shared instance outlives the hosts, so the chosen locale is cleared for the tests that
    // follow.
    Localization::instance().reset();
}

TEST(InitLanguage, BeforeTheStringTablesAreInItChoosesAndStoresNothing) {
    SystemLanguage lang("ja_JP.UTF-8");
    // Clears what an earlier test may have loaded into the shared instance; otherwise the tables
    // could count as ready.
    Localization::instance().reset();
    Registry registry;
    registerEngineTypes(registry);
    registerFrameworkTypes(registry);
    HeadlessHost host(registry);  // no string tables
    GameManager* gm = GameManager::Instance();
    gm->initLangauge();
    EXPECT_EQ(gm->LanguageIdx, -1);
    // -1 is also the fallback, so an entry that was never written passes.
    EXPECT_EQ(host.engine().settings().getInt("LanguageIdx", -1), -1);
}

}  // namespace
