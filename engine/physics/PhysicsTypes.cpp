/*
 * Describes the box collider types to a registry, base type before derived, so that data files can
 * set isTrigger, offset and size by name.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Registry.h"

namespace quorvel {

void registerPhysicsTypes(Registry& r) {
    r.type<Collider2D>("Collider2D")
        .field("isTrigger", &Collider2D::isTrigger)
        .field("offset", &Collider2D::offset);
    r.type<BoxCollider2D>("BoxCollider2D").base<Collider2D>().field("size", &BoxCollider2D::size);
}

}  // namespace quorvel
