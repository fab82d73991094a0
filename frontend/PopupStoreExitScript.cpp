#include "frontend/PopupStoreExitScript.h"

#include "engine/scene/World.h"
#include "framework/GameManager.h"
#include "framework/SoundManager.h"

namespace quorvel {

void PopupStoreExitScript::onConfirm() {
    SoundManager::Instance()->Play("button", true, false, 0, nullptr, 1);
    World::current()->setTimeScale(1);
    GameManager::Instance()->MenuRestartSound = 1;
    // The salon ends with the load: no hiding, no callback.
    GameManager::Instance()->ChangeScene("MenuScene");
}

void PopupStoreExitScript::onCancel() {
    GameManager::Instance()->MenuRestartSound = 1;
    close();
}

}  // namespace quorvel
