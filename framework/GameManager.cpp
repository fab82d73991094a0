#include "framework/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/settings/Settings.h"

namespace quorvel {

void GameManager::Awake() {
    Singleton<GameManager>::Awake();
    // The rest runs even for a duplicate that has just discarded itself.
    Engine* e = Engine::current();
    e->input().multiTouchEnabled = false;
    GameStage = 0;
    Settings& s = e->settings();
    if (s.getInt("First", -1) != 1) s.setInt("First", 1);
}

void GameManager::Start() {
    StartCoroutine(waitForLocalization(this), "waitForLocalization");
}

Routine GameManager::waitForLocalization(GameManager* self) {
    WaitUntil ready{[] { return Localization::instance().isInitialized(); }};
    co_await ready;
    self->startRoutineDone_ = true;
}

void GameManager::ChangeScene(const std::string& SceneName) {
    log::info("scene change: " + SceneName);
    Engine::current()->loadSceneAsync(SceneName);
}

int GameManager::languageIndexFor(const std::string& lang) {
    // Positions as the title art expected them once; kept for the first-start option.
    if (lang == "ko") return 0;
    if (lang == "id" || lang == "in") return 2;
    if (lang == "vi") return 3;
    if (lang == "th") return 4;
    if (lang == "zh-Hant") return 5;
    if (lang == "zh-Hans") return 6;
    if (lang == "es") return 7;
    if (lang == "pt") return 8;
    if (lang == "ja") return 9;
    if (lang == "nl") return 10;
    if (lang == "fr") return 11;
    return 1;  // English, German, undivided Chinese and anything unknown
}

void GameManager::initLangauge() {
    int idx = languageIndexFor(Localization::systemLanguage());
    LanguageIdx = idx;
    Localization::instance().selectLocale(idx);
    Engine::current()->settings().setInt("LanguageIdx", idx);
}

}  // namespace quorvel
