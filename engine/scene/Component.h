#pragma once

#include "engine/core/Object.h"

#include <string>

namespace quorvel {

class GameObject;
class Transform;
struct TypeInfo;

// Base of every component. A component belongs to exactly one scene object for its whole life.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(const std::string& t) const;

    template <class T>
    T* getComponent() const;

    // The registered type, when the component was made through the type registry or its C++
    // type is registered; nullptr for unregistered types.
    const TypeInfo* typeInfo() const { return typeInfo_; }
    // Name of the registered type, or "Component".
    std::string typeName() const;

    // Called once the component has its object (and type); engine components set up here.
    virtual void onAttached() {}

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
};

}  // namespace quorvel
