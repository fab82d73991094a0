#include "framework/GameManager.h"

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneChanges.h"
#include "engine/scene/World.h"
#include "engine/settings/Settings.h"

namespace quorvel {

void GameManager::Awake() {
    Singleton<GameManager>::Awake();
    // The rest runs even for a duplicate that has just discarded itself.
    World* e = World::current();
    e->input().multiTouchEnabled = false;
    GameStage = 0;
    Settings& s = e->settings();
    if (!kFirstRun.stored(s) || kFirstRun.read(s) != 1) kFirstRun.write(s, 1);
}

void GameManager::Start() {
    startCoroutine(waitForLocalization(), "waitForLocalization");
}

Routine GameManager::waitForLocalization() {
    WaitUntil ready{[] { return Localization::instance().isInitialized(); }};
    co_await ready;
    startRoutineDone_ = true;
}

void GameManager::ChangeScene(const std::string& SceneName) {
    log::info("scene change: " + SceneName);
    World::current()->scenes().loadSceneAsync(SceneName);
}

std::string GameManager::localeCodeFor(const std::string& lang) {
    // The languages the game is translated into; everything else (German, the undivided
    // Chinese setting, an unknown code) plays in English.
    static const char* const kSupported[] = {"ko",      "en", "id", "vi", "th", "zh-Hans",
                                             "zh-Hant", "ja", "es", "pt", "nl", "fr"};
    std::string code = Localization::normaliseLanguage(lang);
    for (const char* c : kSupported)
        if (code == c) return code;
    return "en";
}

int GameManager::languageIndexFor(const std::string& systemLanguage) {
    const std::vector<Locale>& locales = Localization::instance().availableLocales();
    for (const std::string& code : {localeCodeFor(systemLanguage), std::string("en")})
        for (size_t i = 0; i < locales.size(); ++i)
            if (locales[i].code == code) return int(i);
    return -1;
}

void GameManager::initLangauge() {
    int idx = languageIndexFor(Localization::systemLanguage());
    if (idx < 0) return;  // no string tables yet: nothing to choose from
    LanguageIdx = idx;
    Localization::instance().selectLocale(idx);
    Localization::kLanguage.write(World::current()->settings(), idx);
}

}  // namespace quorvel
