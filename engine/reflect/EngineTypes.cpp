#include "engine/reflect/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Transform.h"

namespace quorvel {

void registerEngineTypes(Registry& r) {
    r.type<Transform>("Transform");
    r.type<RectTransform>("RectTransform").base<Transform>();
    r.type<Collider2D>("Collider2D")
        .field("isTrigger", &Collider2D::isTrigger)
        .field("offset", &Collider2D::offset);
    r.type<BoxCollider2D>("BoxCollider2D").base<Collider2D>().field("size", &BoxCollider2D::size);
}

}  // namespace quorvel
