/*
 * Registers Transform, then RectTransform with Transform as its base, so data files can name
 * either.
 */
#include "engine/scene/SceneTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"

namespace quorvel {

void registerSceneTypes(Registry& r) {
    r.type<Transform>("Transform");
    r.type<RectTransform>("RectTransform").base<Transform>();
}

}  // namespace quorvel
