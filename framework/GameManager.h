#pragma once
// The game's running state: the chosen customer, the colour tables, the wind material, the
// popup flags, and the scene-change entry point.

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/settings/SettingKey.h"
#include "framework/Singleton.h"

#include <string>
#include <vector>

namespace quorvel {

class GameManager : public Singleton<GameManager> {
public:
    // 1 once the game has started on this machine.
    static constexpr SettingKey kFirstRun{"First", 0, 0, 1};
    // The gallery album the game's photos go to: the photo popup saves there and the album
    // screen lists, shows and deletes from it.
    static constexpr const char* kAlbumName = "GlimmoraScreenshots";

    enum class POPUPSTATE { POPUPNONE = 0, POPUPEXIT = 1, POPUPSETTING = 3 };

    int GameStage = 0;
    int LanguageIdx = -1;
    POPUPSTATE PopupKind = POPUPSTATE::POPUPNONE;
    int MenuRestartSound = 0;
    std::vector<Color> colors;  // eight palettes of four dye colours
    int colorGroupidx = -1;
    std::vector<Color> firstColor;  // starting hair colour per customer
    MaterialPtr windMat;

    // Loads the scene asynchronously; the current scene is replaced when it is ready.
    void ChangeScene(const std::string& SceneName);
    // Selects the locale of the system language (English when the game lacks it) and stores
    // its position in the locale list as "LanguageIdx"; does nothing before the list is loaded.
    void initLangauge();
    // The game's locale code for a system language code ("ko", "zh-Hant", "de" -> "en").
    static std::string localeCodeFor(const std::string& systemLanguage);
    // Position of that locale in the loaded locale list (of English when it is missing); -1
    // when the list has neither.
    static int languageIndexFor(const std::string& systemLanguage);

    bool startRoutineDone() const { return startRoutineDone_; }

protected:
    void Awake() override;
    void Start() override;

private:
    Routine waitForLocalization();
    bool startRoutineDone_ = false;
};

}  // namespace quorvel
