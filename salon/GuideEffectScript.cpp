/*
 * Activates one of two named children and starts the matching animation, for number 0 only;
 * DestroyEffect removes the whole guide object.
 */
#include "salon/GuideEffectScript.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/UtilsScript.h"

namespace quorvel {

void GuideEffectScript::StartEffect(int kind, int num) {
    if (num != 0) return;
    if (kind == 1) {
        GameObject* heart = UtilsScript::findChildObject(&gameObject(), "HeartSkeleton");
        if (!heart) return;
        heart->setActive(true);
        skeletonGraphic = heart->getComponent<SkeletonAnimation>();
        // Without a skeleton the heart stays active but does not animate.
        if (!skeletonGraphic) return;
        skeletonGraphic->initialize();
        // The state may be null, and so may the entry; the final false makes the effect play once.
        if (AnimationState* state = skeletonGraphic->state())
            if (TrackEntryPtr entry = state->setAnimation(0, "effect", false))
                entry->onEnd = [](TrackEntry&) {};
    } else if (kind == 0) {
        GameObject* effect = UtilsScript::findChildObject(&gameObject(), "Effect1");
        if (!effect) return;
        effect->setActive(true);
        // The animator is looked up on this object, not on the child just activated.
        if (auto* anim = getComponent<Animator>()) anim->play("effect1", -1, 0);
    }
}

void GuideEffectScript::DestroyEffect() {
    destroy(&gameObject());
}

}  // namespace quorvel
