/*
 * Keeps the buttons, the figure and GameManager's stage in step, and guards the menu's actions
 * with isPause. A selection is written to GameManager first, and changeMenu() then redraws
 * everything from there. Opening a popup sets isPause and stops game time; the popup's answer
 * comes back through callbackPopup(), which lifts the pause.
 */
#include "frontend/MenuScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "frontend/MenuButtonScript.h"
#include "frontend/PopupExitScript.h"
#include "frontend/PopupSetScript.h"

namespace quorvel {

namespace {
constexpr int kStageCount = 5;

// Hands the popup the manager's callback and shows it.
template <class Popup>
void openPopup(GameObject* popup, Handle<MenuScript> self) {
    if (!popup) return;
    if (auto* p = popup->getComponent<Popup>())
        p->SetCallback([self](int reval) {
            // The handle is tested when the answer arrives, since the menu may be gone by then.
            if (self) self->callbackPopup(reval);
        });
    popup->setActive(true);
}
}  // namespace

void MenuScript::Start() {
    BaseManagerScript::Start();
}

void MenuScript::init() {
    preGameStage = -1;
    changeMenu();
    SoundManager::Instance()->Play("menu", false, true, 0, nullptr, 1);
}

void MenuScript::Update() {
    if (!isPause && World::current()->input().backKeyDown()) OnBtnExit();
}

void MenuScript::selectStage(int StageNum) {
    if (isPause) return;
    SoundManager::Instance()->Play("snd03", true, false, 0, nullptr, 1);
    // Must come before changeMenu(), which takes no argument and reads the stage from GameManager.
    GameManager::Instance()->GameStage = StageNum;
    changeMenu();
}

void MenuScript::changeMenu() {
    preGameStage = GameManager::Instance()->GameStage;
    // Bounded by the list as well, so a scene with fewer than five buttons is fine.
    for (int i = 0; i < kStageCount && i < int(StageButtons.size()); ++i) {
        GameObject* b = StageButtons[size_t(i)].get();
        MenuButtonScript* button = b ? b->getComponent<MenuButtonScript>() : nullptr;
        if (!button) continue;
        if (i == preGameStage)
            button->open();
        else
            button->close();
    }
    if (EquipVisualComponent* figure = pela.get()) {
        // Skins count from 1: stage 0 wears "character01", stage 4 "character05".
        figure->setSkin("character0" + std::to_string(preGameStage + 1));
        // The skin wears the salon's starting hair pictures; their colour is the stage's first
        // colour, as in the salon.
        const std::vector<Color>& colors = GameManager::Instance()->firstColor;
        // The sign is tested before the cast, so a stage of -1 leaves the colours alone.
        if (preGameStage >= 0 && size_t(preGameStage) < colors.size())
            for (const char* slot : {"hair_back", "hair_middle", "hair_front"})
                figure->ChangeColor(slot, colors[size_t(preGameStage)]);
    }
}

void MenuScript::StartGame() {
    if (isPause) return;  // a tap while the scene changes (or a popup shows) does nothing
    runTransition(0, "MainGameScene", 0);
}

void MenuScript::OnBtnExit() {
    if (isPause) return;
    SoundManager::Instance()->Play("snd03", true, false, 0, nullptr, 1);
    // From here on selectStage(), StartGame() and both popup openers return at once, so a second
    // popup cannot open over this one.
    isPause = true;
    World::current()->setTimeScale(0);
    GameManager::Instance()->PopupKind = GameManager::POPUPSTATE::POPUPEXIT;
    openPopup<PopupExitScript>(PopupExit.get(), Handle<MenuScript>(this));
}

void MenuScript::onBtnSet() {
    if (isPause) return;
    SoundManager::Instance()->Play("snd03", true, false, 0, nullptr, 1);
    isPause = true;
    World::current()->setTimeScale(0);
    GameManager::Instance()->PopupKind = GameManager::POPUPSTATE::POPUPSETTING;
    openPopup<PopupSetScript>(PopupSet.get(), Handle<MenuScript>(this));
}

// Any answer just lets the menu take input again. The time scale stopped by the opener is not
// restored here.
void MenuScript::callbackPopup(int reval) {
    (void)reval;
    isPause = false;
}

void MenuScript::TransitionCloseCallback() {
    BaseManagerScript::TransitionCloseCallback();
}

void MenuScript::TransitionOpenCallback() {
    isPause = false;
}

}  // namespace quorvel
