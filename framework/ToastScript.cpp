/*
 * Fetches the text in the language current at the call, then leaves the display to a routine that
 * runs a frame later.
 */
#include "framework/ToastScript.h"

#include "engine/localization/Localization.h"
#include "engine/ui/Toast.h"

namespace quorvel {

void ToastScript::ShowToast(const std::string& tableName, const std::string& key) {
    std::string text = Localization::instance().getString(tableName, key);
    startCoroutine(showNextFrame(std::move(text)), "ShowToast");
}

// The text is taken by value so that the routine owns it after ShowToast has returned.
Routine ToastScript::showNextFrame(std::string text) {
    co_await NextFrame{};
    Toast::current().show(text, kSeconds, kPanelColor, Color::white(), Toast::kBottomCentre);
}

}  // namespace quorvel
