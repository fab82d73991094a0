#include "salon/DestroyOnExit.h"

#include "engine/scene/GameObject.h"

namespace quorvel {

void DestroyOnExit::OnStateEnter(Animator& animator, int layer) {
    float length = animator.getCurrentAnimatorStateInfo(layer).length;
    // The routine lives on the animator, so it ends with the object it removes.
    animator.destroyObjectAfter(length, "DestroyOnExit");
}

}  // namespace quorvel
