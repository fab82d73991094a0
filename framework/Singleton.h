#pragma once
// Base of the one-instance components that serve the whole run and survive scene changes.
// A later copy (a scene that holds one too) removes its own scene object.

#include "engine/reflect/Registry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <typeinfo>

namespace quorvel {

template <class T>
class Singleton : public Behaviour {
public:
    // The registered instance; found in the loaded scenes or made bare on first use.
    static T* Instance() {
        if (instance_) return instance_.get();
        World* e = World::current();
        if (!e) return nullptr;
        if (T* found = e->findObjectOfType<T>()) {
            instance_ = Handle<T>(found);
            return found;
        }
        GameObject* go = e->createObject(typeName());
        T* made = go->addComponent<T>();  // its creation step registers it
        instance_ = Handle<T>(made);
        return made;
    }
    static bool HasInstance() { return bool(instance_); }

protected:
    // The creation step: register, or discard a duplicate. A component that Instance found
    // before its own creation step ran is already the instance and stays it.
    void Awake() override {
        if (instance_ && instance_.get() != static_cast<T*>(this)) {
            destroy(&gameObject());
            return;
        }
        instance_ = Handle<T>(static_cast<T*>(this));
        dontDestroyOnLoad(&gameObject());
    }

private:
    static std::string typeName() {
        if (Registry* r = Registry::current())
            if (const TypeInfo* t = r->find<T>()) return t->name;
        return typeid(T).name();
    }
    static inline Handle<T> instance_;
};

}  // namespace quorvel
