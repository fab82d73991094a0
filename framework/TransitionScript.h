#pragma once
// The one transition controller: a covering animation before a scene is left, the scene load,
// and an uncovering animation when the next scene has started.

#include "framework/Singleton.h"

#include <functional>
#include <string>

namespace quorvel {

class TransitionScript : public Singleton<TransitionScript> {
public:
    using Callback = std::function<void()>;
    enum class STATE { OPEN = 0, CLOSE = 1, NONE = 2 };

    Callback closecallback;
    Callback opencallback;
    Handle<GameObject> TransitionObject;
    int TransitionKind = 0;
    bool bTransition = false;
    int TransitionMode = 0;  // 1: the screen is covered
    std::string sceneName;

    void SetCloseCallback(Callback cal) { closecallback = std::move(cal); }
    void SetOpenCallback(Callback cal) { opencallback = std::move(cal); }
    void setTransitionKind(int TKind) { TransitionKind = TKind; }
    void startTransition(STATE kind, const std::string& sceneName, int TKind);
    void startTransition2(STATE kind, GameObject* mObject, const std::string& ManagerScript);
    void endOpening();
    void endClosing();
    bool getTransition() const { return bTransition; }
    int getTransitionMode() const { return TransitionMode; }

    static const char* closingState(int kind);
    static const char* openingState(int kind);

    // The scene asked for will not come: the cover opens again over the old one.
    void OnSceneLoadFailed(const std::string& name) override;

private:
    Routine sceneChange();
    bool changePending_ = false;  // closed, the scene about to be loaded
    // False when there is nothing to play (no animator, no such state, an unknown kind).
    bool playState(const char* state);
};

}  // namespace quorvel
