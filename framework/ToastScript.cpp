/*
 * Looks up a localised text at once and shows it as a toast from a coroutine one frame later. Both
 * overloads meet in showNextFrame, where having an icon also decides whether the sound plays.
 */
#include "framework/ToastScript.h"

#include "engine/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Toast.h"
#include "framework/SoundManager.h"

namespace quorvel {

void ToastScript::ShowToast(const std::string& tableName, const std::string& key) {
    std::string text = Localization::instance().getString(tableName, key);
    startCoroutine(showNextFrame(std::move(text), nullptr), "ShowToast");
}

void ToastScript::ShowToast(const std::string& tableName, const std::string& key,
                            const std::string& iconPath) {
    std::string text = Localization::instance().getString(tableName, key);
    SpritePtr icon;
    if (World* w = World::current()) icon = w->resources().sprite(iconPath);
    // Without an icon the toast still appears, but plain and silent.
    if (icon) icon->surface();  // prepared now, not while the frame draws
    startCoroutine(showNextFrame(std::move(text), std::move(icon)), "ShowToast");
}

// Text and icon are taken by value because the coroutine resumes after its caller has returned.
Routine ToastScript::showNextFrame(std::string text, SpritePtr icon) {
    co_await NextFrame{};
    // Noted before the icon is moved into the toast, which leaves the pointer null.
    bool pop = icon != nullptr;
    Toast::current().show(text, kSeconds, kPanelColor, Color::white(), Toast::kBottomCentre,
                          std::move(icon));
    if (SoundManager* sm = pop ? SoundManager::Instance() : nullptr)
        sm->Play("toast", true, false, 0, nullptr, 1);
}

}  // namespace quorvel
