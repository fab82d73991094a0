#pragma once
// A scene object: name, tag, layer, own active flag, ordered children and components.
// Scenes own their root objects; an object owns its children and components.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvel {

class Scene;
class Transform;
class Behaviour;
struct TypeInfo;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject", bool rect = false);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Activation runs Awake (first time) and OnEnable; deactivation OnDisable and stops the
    // routines of every component below.
    void setActive(bool on);

    Transform& transform() const { return *transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    Scene* scene() const;
    bool compareTag(const std::string& t) const { return tag == t; }
    bool isDestroyPending() const { return destroyPending_; }

    // Components in order; index 0 is the transform.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects included when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    // Adds a component; when the object is active its Awake and OnEnable run at once.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        if constexpr (requires { T::template declarePasses<T>(); }) {
            static const bool declared = (T::template declarePasses<T>(), true);
            (void)declared;
        }
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c), nullptr);
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> c, const TypeInfo* type);
    // Removes and deletes a component now (the engine calls it after the destroy hooks).
    void removeComponent(Component* c);

    // Calls a registered method by name on every component that has it, in component order.
    // Returns how many components received it.
    int sendMessage(const std::string& method);
    int sendMessage(const std::string& method, const std::string& arg);
    int sendMessage(const std::string& method, int arg);
    int sendMessage(const std::string& method, float arg);

    // Internal: tree building and engine bookkeeping.
    GameObject* addChild(std::unique_ptr<GameObject> child, int index = -1);
    std::unique_ptr<GameObject> detachChild(GameObject* child);
    void setActiveSelfNoHooks(bool on) { activeSelf_ = on; }
    void setSceneRoot(Scene* s) { scene_ = s; }
    void markDestroyPending() { destroyPending_ = true; }
    void replaceTransform(bool rect);
    int siblingIndex() const;
    void setSiblingIndex(int index);

private:
    Component* attach(std::unique_ptr<Component> c, const TypeInfo* type);
    friend class Scene;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on root objects only
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}

// Scene-wide operations in the words of game code.
void destroy(GameObject* obj);
void destroy(Component* c);
void dontDestroyOnLoad(GameObject* obj);
GameObject* find(const std::string& name);  // active objects of every loaded scene
GameObject* findWithTag(const std::string& tag);
std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag);

}  // namespace quorvel
