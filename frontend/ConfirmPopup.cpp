#include "frontend/ConfirmPopup.h"

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "framework/SoundManager.h"

namespace quorvel {

void ConfirmPopup::Update() {
    if (Engine::current()->input().backKeyDown()) onBack();
}

void ConfirmPopup::close() {
    SoundManager::Instance()->Play("button", true, false, 0, nullptr, 1);
    Time::setTimeScale(1);
    gameObject().setActive(false);
    // A copy: the opener may hand over a new callback from inside this one.
    if (Callback cal = callback) cal(0);
}

}  // namespace quorvel
