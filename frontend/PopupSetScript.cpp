/*
 * Closes the settings popup from its button or the back key. The frame of showing is remembered,
 * so a key press in that same frame does not close it again.
 */
#include "frontend/PopupSetScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "framework/SoundManager.h"

namespace quorvel {

void PopupSetScript::OnEnable() {
    shownFrame_ = Time::frameCount();
}

void PopupSetScript::Update() {
    if (Time::frameCount() != shownFrame_ && Engine::current()->input().backKeyDown()) btnExit();
}

void PopupSetScript::btnExit() {
    SoundManager::Instance()->Play("button", true, false, 0, nullptr, 1);
    Time::setTimeScale(1);
    gameObject().SetActive(false);
    if (Callback cal = callback) cal(0);
}

}  // namespace quorvel
