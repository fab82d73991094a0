/*
 * Forwards transform, name and tag requests to the owning object through gameObject_, which
 * GameObject sets while attaching; calling them earlier, for example in a component's constructor,
 * would dereference null.
 */
#include "engine/scene/Component.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace quorvel {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::compareTag(const std::string& t) const {
    return gameObject_->tag == t;
}
std::string Component::typeName() const {
    return typeInfo_ ? typeInfo_->name : "Component";
}

}  // namespace quorvel
