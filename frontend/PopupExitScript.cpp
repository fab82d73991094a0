/*
 * Plays the click, then asks the platform to quit; cancelling goes through ConfirmPopup::close.
 */
#include "frontend/PopupExitScript.h"

#include "engine/services/Platform.h"
#include "framework/SoundManager.h"

namespace quorvel {

void PopupExitScript::onConfirm() {
    SoundManager::Instance()->Play("button", true, false, 0, nullptr, 1);
    Platform::current().quit();
}

}  // namespace quorvel
