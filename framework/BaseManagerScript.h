#pragma once
// Base of the scene managers: ties the scene to the transition controller, owns the pause flag
// that the scene's touch handlers test, and runs the action messages animation events send.

#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace quorvel {

class BaseManagerScript : public Behaviour {
public:
    bool isPause = false;
    std::string NextSceneName;
    std::string NextFuncName;
    std::vector<std::string> listDelay;

    // Commands separated by "|", fields by "/": delay, aniend, nextani, snd, func.
    void setAniAction(const std::string& msg);
    // 0 close (leave or cover), 1 open, 2 load directly.
    void runTransition(int Val, const std::string& scaneName, int TKind);

    void Start() override;
    void Update() override {}
    // A scene this manager asked for did not load: it plays on (a cover, if any, reopens).
    void OnSceneLoadFailed(const std::string& sceneName) override;

protected:
    virtual void init() {}
    virtual void TransitionCloseCallback();
    virtual void TransitionOpenCallback();
    virtual void callFunction(const std::string& funcName) { (void)funcName; }
    void registerCallbacks();

private:
    // Runs one command; false when it is malformed and the rest of the message is dropped.
    bool runCommand(const std::string& command);
    Routine delayRoutine(float seconds);

    bool directLoad_ = false;  // a load without a cover is under way
};

}  // namespace quorvel
