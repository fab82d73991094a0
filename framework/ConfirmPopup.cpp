#include "framework/ConfirmPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/SoundManager.h"

namespace quorvel {

void ConfirmPopup::Update() {
    if (World::current()->input().backKeyDown()) onBack();
}

void ConfirmPopup::close() {
    SoundManager::Instance()->Play("button", true, false, 0, nullptr, 1);
    World::current()->setTimeScale(1);
    gameObject().setActive(false);
    // A copy: the opener may hand over a new callback from inside this one.
    if (Callback cal = callback) cal(0);
}

}  // namespace quorvel
