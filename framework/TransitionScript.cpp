#include "framework/TransitionScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "framework/GameManager.h"

namespace quorvel {

const char* TransitionScript::closingState(int kind) {
    switch (kind) {
        case 0:
            return "closing";
        case 1:
            return "closing2";
        case 2:
            return "closing3";
        default:
            return nullptr;
    }
}

const char* TransitionScript::openingState(int kind) {
    switch (kind) {
        case 0:
            return "opening";
        case 1:
            return "opening2";
        case 2:
            return "opening3";
        default:
            return nullptr;
    }
}

void TransitionScript::playState(const char* state) {
    if (!state) return;
    if (auto* a = gameObject().GetComponent<Animator>()) a->Play(state, -1, 0);
}

void TransitionScript::startTransition(STATE kind, const std::string& name, int TKind) {
    sceneName = name;
    switch (kind) {
        case STATE::NONE:
            GameManager::Instance()->ChangeScene(sceneName);
            return;
        case STATE::CLOSE:
            if (TransitionMode == 1) return;  // already covered
            TransitionKind = TKind;
            if (TransitionObject) TransitionObject->SetActive(true);
            bTransition = true;
            log::info("transition: " +
                      std::string(closingState(TKind) ? closingState(TKind) : "?"));
            playState(closingState(TransitionKind));
            return;
        case STATE::OPEN:
            // The opening always matches the closing that preceded it.
            bTransition = true;
            playState(openingState(TransitionKind));
            return;
    }
}

void TransitionScript::startTransition2(STATE kind, GameObject*, const std::string&) {
    sceneName.clear();
    if (kind == STATE::OPEN || kind == STATE::CLOSE) bTransition = true;
}

void TransitionScript::endClosing() {
    bTransition = false;
    if (!sceneName.empty()) {
        StartCoroutine(sceneChange(this), "sceneChange");
        return;
    }
    TransitionMode = 1;
    if (closecallback) closecallback();
}

Routine TransitionScript::sceneChange(TransitionScript* self) {
    co_await WaitSeconds{0.1f};
    self->TransitionMode = 1;
    GameManager::Instance()->ChangeScene(self->sceneName);
}

void TransitionScript::endOpening() {
    TransitionMode = 0;
    bTransition = false;
    if (opencallback) opencallback();
}

}  // namespace quorvel
