#include "framework/TransitionScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneChanges.h"
#include "engine/scene/World.h"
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

bool TransitionScript::playState(const char* state) {
    if (!state) return false;
    auto* a = gameObject().getComponent<Animator>();
    return a && a->play(state, -1, 0);
}

void TransitionScript::startTransition(STATE kind, const std::string& name, int TKind) {
    // Closing or opening now: a change under way is never started again from its beginning
    // (nor sent elsewhere).
    if (kind == STATE::CLOSE && (bTransition || changePending_)) return;
    sceneName = name;
    switch (kind) {
        case STATE::NONE:
            GameManager::Instance()->ChangeScene(sceneName);
            return;
        case STATE::CLOSE:
            if (TransitionMode == 1) return;  // already covered
            TransitionKind = TKind;
            // The next scene is read and its pictures prepared while the cover closes.
            if (!sceneName.empty()) World::current()->scenes().prefetchScene(sceneName);
            if (TransitionObject) TransitionObject->setActive(true);
            bTransition = true;
            log::info("transition: " +
                      std::string(closingState(TKind) ? closingState(TKind) : "?"));
            // No animation means no end event: end at once rather than stay covered for good.
            if (!playState(closingState(TransitionKind))) endClosing();
            return;
        case STATE::OPEN:
            // The opening always matches the closing that preceded it.
            bTransition = true;
            if (!playState(openingState(TransitionKind))) {
                if (TransitionObject) TransitionObject->setActive(false);
                endOpening();
            }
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
        changePending_ = true;
        startCoroutine(sceneChange(), "sceneChange");
        return;
    }
    TransitionMode = 1;
    if (closecallback) closecallback();
}

Routine TransitionScript::sceneChange() {
    co_await WaitSeconds{0.1f};
    changePending_ = false;
    TransitionMode = 1;
    GameManager::Instance()->ChangeScene(sceneName);
}

void TransitionScript::OnSceneLoadFailed(const std::string&) {
    // Only a change this controller covered for waits under the cover; the manager that asked
    // still holds the open callback and is released when the opening ends.
    if (TransitionMode != 1 || bTransition) return;
    sceneName.clear();
    startTransition(STATE::OPEN, "", 0);
}

void TransitionScript::endOpening() {
    TransitionMode = 0;
    bTransition = false;
    if (opencallback) opencallback();
}

}  // namespace quorvel
