#pragma once
// The game's running state: the chosen customer, the colour tables, the wind material, the
// popup flags, and the scene-change entry point.

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "framework/Singleton.h"

#include <string>
#include <vector>

namespace quorvel {

class GameManager : public Singleton<GameManager> {
public:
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
    // Picks the locale from the system language (see the table in the source).
    void initLangauge();
    // The locale position for a system language code ("ko", "zh-Hant", …).
    static int languageIndexFor(const std::string& systemLanguage);

    bool startRoutineDone() const { return startRoutineDone_; }

protected:
    void Awake() override;
    void Start() override;

private:
    static Routine waitForLocalization(GameManager* self);
    bool startRoutineDone_ = false;
};

}  // namespace quorvel
