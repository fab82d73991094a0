#include "salon/DestroyOnExit.h"

#include "engine/scene/GameObject.h"

namespace quorvel {

void DestroyOnExit::OnStateEnter(Animator& animator, int layer) {
    float length = animator.GetCurrentAnimatorStateInfo(layer).length;
    // The routine lives on the animator, so it ends with the object it removes.
    animator.StartCoroutine(destroyLater(&animator.gameObject(), length), "DestroyOnExit");
}

Routine DestroyOnExit::destroyLater(Handle<GameObject> target, float seconds) {
    co_await WaitSeconds{seconds};
    if (target) Destroy(target.get());
}

}  // namespace quorvel
