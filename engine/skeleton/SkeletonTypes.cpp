/*
 * Registers SkeletonAnimation with the reflection registry, tying a text name to each member
 * pointer in the chain. The names are string literals apart from the C++ identifiers, so renaming
 * a member does not change its registered name.
 */
#include "engine/skeleton/SkeletonTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace quorvel {

void registerSkeletonTypes(Registry& r) {
    r.type<SkeletonAnimation>("SkeletonAnimation")
        .field("skeletonData", &SkeletonAnimation::skeletonData)
        .field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .field("animationName", &SkeletonAnimation::animationName)
        .field("loop", &SkeletonAnimation::loop)
        .field("timeScale", &SkeletonAnimation::timeScale)
        .field("sortingOrder", &SkeletonAnimation::sortingOrder)
        .field("color", &SkeletonAnimation::color);
}

}  // namespace quorvel
