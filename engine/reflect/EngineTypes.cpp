#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"

namespace quorvel {

void registerEngineTypes(Registry& r) {
    r.type<Transform>("Transform");
    r.type<RectTransform>("RectTransform").base<Transform>();
}

}  // namespace quorvel
