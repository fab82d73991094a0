/*
 * Runs a scene manager's messages and its transitions, with isPause as the state they share.
 * runTransition raises the flag and starts the transition controller; the controller's open and
 * close callbacks come back here, and the open one lowers the flag. NextSceneName tells the close
 * callback whether a scene is to follow or the cover should simply reopen, so it has to be set
 * before the transition starts.
 */
#include "framework/BaseManagerScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/ParseNumber.h"
#include "engine/scene/GameObject.h"
#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "framework/TransitionScript.h"
#include "framework/UtilsScript.h"

namespace quorvel {

// Commands run one after another without waiting: in "delay/5|aniend" the pause ends at once,
// while the delay is still counting. Commands ahead of a malformed one have already taken effect.
void BaseManagerScript::setAniAction(const std::string& msg) {
    for (const std::string& command : UtilsScript::getSplit(msg, "|")) {
        if (command.empty()) continue;
        if (!runCommand(command)) {
            log::info("action message dropped at malformed command \"" + command + "\"");
            return;
        }
    }
}

bool BaseManagerScript::runCommand(const std::string& command) {
    std::vector<std::string> f = UtilsScript::getSplit(command, "/");
    const std::string& word = f[0];
    if (word == "delay") {
        // The time is in tenths of a second: "delay/15/nextani/Cat/Idle" waits 1.5 seconds, then
        // plays Idle on the object Cat.
        float tenths = 0;
        if (f.size() < 2 || !parseDecimal(f[1], tenths)) return false;
        listDelay = f;
        startCoroutine(delayRoutine(tenths / 10.0f), "delay");
        return true;
    }
    if (word == "aniend") {
        isPause = false;
        return true;
    }
    // As a command of its own this does nothing; the word has an effect only as the third field of
    // a delay.
    if (word == "nextani") return true;
    if (word == "snd") {
        // "snd/pop/1/1/0" plays pop as an effect without looping. Channel 0 is music, where the
        // loop field must still parse although it is not used; other channels are accepted and
        // ignored.
        int channel = 0, on = 0, loop = 0;
        if (f.size() < 5 || !parseDecimalInt(f[2], channel) || !parseDecimalInt(f[3], on) ||
            !parseDecimalInt(f[4], loop))
            return false;
        SoundManager* sm = SoundManager::Instance();
        if (channel == 1) {
            if (on == 1)
                sm->Play(f[1], true, loop != 0, 0, nullptr, 1);
            else
                sm->StopEffectPlay();
        } else if (channel == 0) {
            if (on == 1)
                sm->Play(f[1], false, true, 0, nullptr, 1);  // music always repeats
            else
                sm->StopPlay();
        }
        return true;
    }
    if (word == "func") {
        if (f.size() >= 2 && f[1] == "transition") {
            if (f.size() < 4) return false;
            int direction = f[2] == "open" ? 1 : 0;
            int kind = 0;
            std::string func;
            // Kind and function name come as a pair, so four fields or six are accepted but
            // exactly five are malformed.
            if (f.size() >= 5) {
                if (f.size() < 6 || !parseDecimalInt(f[4], kind)) return false;
                func = f[5];
            }
            NextSceneName = f[3];
            NextFuncName = func;
            runTransition(direction, NextSceneName, kind);
            return true;
        }
        // The whole command is passed on, "func/" included; TransitionCloseCallback adds the same
        // prefix, so overrides see one format.
        callFunction(command);
        return true;
    }
    return true;  // unknown words are skipped
}

Routine BaseManagerScript::delayRoutine(float seconds) {
    co_await WaitSeconds{seconds};
    // Every waking routine reads the latest delay command.
    const std::vector<std::string>& d = listDelay;
    if (d.size() >= 5 && d[2] == "nextani") {
        if (GameObject* target = find(d[3]))
            if (auto* a = target->getComponent<Animator>()) a->play(d[4], -1, 0);
    }
}

void BaseManagerScript::registerCallbacks() {
    TransitionScript* ts = TransitionScript::Instance();
    // The controller may keep these callbacks longer than this manager exists, so they hold a
    // handle and test it before calling.
    Handle<BaseManagerScript> self(this);
    ts->opencallback = [self] {
        if (self) self->TransitionOpenCallback();
    };
    ts->closecallback = [self] {
        if (self) self->TransitionCloseCallback();
    };
}

void BaseManagerScript::runTransition(int Val, const std::string& scaneName, int TKind) {
    isPause = true;
    TransitionScript* ts = TransitionScript::Instance();
    switch (Val) {
        case 0:
            // The controller has one slot per callback, so each start claims both again in case
            // another manager has set them since.
            registerCallbacks();
            ts->startTransition(TransitionScript::STATE::CLOSE, scaneName, TKind);
            break;
        case 1:
            registerCallbacks();
            if (ts->TransitionMode == 1) ts->startTransition(TransitionScript::STATE::OPEN, "", 0);
            break;
        case 2:
            directLoad_ = true;
            GameManager::Instance()->MenuRestartSound = 1;
            registerCallbacks();
            ts->startTransition(TransitionScript::STATE::NONE, scaneName, 0);
            break;
        default:
            break;
    }
}

void BaseManagerScript::Start() {
    registerCallbacks();
    // When the scene starts under a cover, the pause lasts until the open callback; init() runs in
    // both cases, possibly while still paused.
    if (TransitionScript::Instance()->TransitionMode == 1)
        runTransition(1, "", 0);
    else
        isPause = false;
    init();
}

void BaseManagerScript::OnSceneLoadFailed(const std::string&) {
    // A later cover without a scene must not take this name for a pending load.
    NextSceneName.clear();
    NextFuncName.clear();
    if (directLoad_) isPause = false;  // no cover to open: nothing else would release it
    directLoad_ = false;
}

void BaseManagerScript::TransitionCloseCallback() {
    // With a scene pending the cover stays closed for the load. Otherwise the named function runs
    // while the screen is covered, and then the cover opens.
    if (!NextSceneName.empty()) return;
    if (!NextFuncName.empty()) callFunction("func/" + NextFuncName);
    runTransition(1, "", 0);
}

void BaseManagerScript::TransitionOpenCallback() {
    isPause = false;
}

}  // namespace quorvel
