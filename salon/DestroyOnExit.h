#pragma once
// Attached to an animator state: once the state is entered, the animator's object is removed
// after the state's length, so a one-shot effect cleans up after itself.

#include "engine/animation/Animator.h"

namespace quorvel {

class DestroyOnExit : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, int layer) override;
};

}  // namespace quorvel
