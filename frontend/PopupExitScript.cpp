#include "frontend/PopupExitScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Platform.h"
#include "framework/SoundManager.h"

namespace quorvel {

void PopupExitScript::OnEnable() {
    shownFrame_ = Time::frameCount();
}

void PopupExitScript::Update() {
    if (Time::frameCount() != shownFrame_ && Engine::current()->input().backKeyDown()) onCancel();
}

void PopupExitScript::onConfirm() {
    SoundManager::Instance()->Play("button", true, false, 0, nullptr, 1);
    Platform::current().quit();
}

void PopupExitScript::onCancel() {
    SoundManager::Instance()->Play("button", true, false, 0, nullptr, 1);
    Time::setTimeScale(1);
    gameObject().SetActive(false);
    // A copy: the opener may hand over a new callback from inside this one.
    if (Callback cal = callback) cal(0);
}

}  // namespace quorvel
