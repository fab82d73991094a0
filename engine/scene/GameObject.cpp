/*
 * Keeps the object tree, its component lists and its active state, and hands the consequences to
 * World, which runs the hooks. Ownership runs downward through unique_ptr, while parent_ and
 * scene_ are plain back pointers that must be kept in step with it. An object with a parent has a
 * null scene_, so questions about scene and activity climb to the root. Components come in through
 * attach, which links them before their own code is called. The free functions at the end do
 * nothing, or return null or empty, when no World is current.
 */
#include "engine/scene/GameObject.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace quorvel {

GameObject::GameObject(std::string n, bool rect) : name(std::move(n)) {
    replaceTransform(rect);
}

GameObject::~GameObject() {
    // Children go first, then components in reverse order, so nothing outlives what it sits on.
    children_.clear();
    while (!components_.empty())
        components_.pop_back();
}

// Builds a plain or rect transform, carries over the local position, rotation and scale, and puts
// it in slot 0, where the rest of the code expects the transform. The old one is deleted by that
// assignment, so pointers and references to it from before the call dangle.
void GameObject::replaceTransform(bool rect) {
    std::unique_ptr<Transform> t;
    if (rect)
        t = std::make_unique<RectTransform>();
    else
        t = std::make_unique<Transform>();
    if (transform_) {
        t->setLocalPosition(transform_->localPosition());
        t->setLocalRotation(transform_->localRotation());
        t->setLocalScale(transform_->localScale());
    }
    t->gameObject_ = this;
    if (Registry* r = Registry::current())
        t->typeInfo_ = r->find(rect ? std::type_index(typeid(RectTransform))
                                    : std::type_index(typeid(Transform)));
    transform_ = t.get();
    if (components_.empty())
        components_.push_back(std::move(t));
    else
        components_[0] = std::move(t);
}

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o->scene_;
}

bool GameObject::activeInHierarchy() const {
    if (!activeSelf_) return false;
    if (parent_) return parent_->activeInHierarchy();
    // A root outside a scene, or in one that is not live yet, counts as inactive; this keeps
    // objects asleep while they are being built.
    return scene_ && scene_->live();
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    // The state is taken before and after the flag changes because only a real change in the
    // hierarchy may run hooks. Switching on a child of an inactive parent gives false both times,
    // so just the flag is stored.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    bool now = activeInHierarchy();
    World* e = World::current();
    if (!e) return;
    if (!was && now) e->activateTree(this);
    if (was && !now) e->deactivateTree(this);
}

Component* GameObject::addComponent(std::unique_ptr<Component> c, const TypeInfo* type) {
    return attach(std::move(c), type);
}

Component* GameObject::attach(std::unique_ptr<Component> c, const TypeInfo* type) {
    Component* raw = c.get();
    // Owner and type are set and the component is in the list before onAttached and wake run, so
    // code called from there can already reach its object and its siblings.
    raw->gameObject_ = this;
    if (!type)
        if (Registry* r = Registry::current()) type = r->find(typeid(*raw));
    raw->typeInfo_ = type;
    components_.push_back(std::move(c));
    raw->onAttached();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        World* e = World::current();
        if (e) {
            e->registerBehaviour(b);
            // On a live, active object a new component wakes at once (and only it).
            if (activeInHierarchy()) e->wake(b);
        }
    }
    return raw;
}

void GameObject::removeComponent(Component* c) {
    // The search starts at index 1, so the transform is never removed; a pointer that is not found
    // is ignored.
    for (auto it = components_.begin() + 1; it != components_.end(); ++it)
        if (it->get() == c) {
            components_.erase(it);
            return;
        }
}

namespace {
int send(const GameObject& go, const std::string& method, const MethodArg& arg) {
    int n = 0;
    // Snapshot: a handler may add or remove components.
    std::vector<ObjectId> ids;
    for (auto& c : go.components())
        ids.push_back(c->id());
    for (ObjectId id : ids) {
        // A component deleted by an earlier handler no longer resolves and is skipped, and one
        // added meanwhile is not in the snapshot and gets no call.
        auto* c = static_cast<Component*>(Object::resolve(id));
        if (!c || !c->typeInfo()) continue;
        const MethodInfo* m = c->typeInfo()->findMethod(method);
        if (!m) continue;
        m->call(*c, arg);
        ++n;
    }
    return n;
}
}  // namespace

int GameObject::sendMessage(const std::string& method) {
    return send(*this, method, MethodArg::none());
}
int GameObject::sendMessage(const std::string& method, const std::string& arg) {
    return send(*this, method, MethodArg::of(arg));
}
int GameObject::sendMessage(const std::string& method, int arg) {
    return send(*this, method, MethodArg::of(arg));
}
int GameObject::sendMessage(const std::string& method, float arg) {
    return send(*this, method, MethodArg::of(arg));
}

GameObject* GameObject::addChild(std::unique_ptr<GameObject> child, int index) {
    GameObject* raw = child.get();
    raw->parent_ = this;
    // Just roots carry a scene pointer, so a former root must lose its own here.
    raw->scene_ = nullptr;
    if (index < 0 || index >= static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    return raw;
}

std::unique_ptr<GameObject> GameObject::detachChild(GameObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<GameObject> out = std::move(*it);
            children_.erase(it);
            out->parent_ = nullptr;
            return out;
        }
    }
    return nullptr;
}

int GameObject::siblingIndex() const {
    const std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots();
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots_;
    if (!list) return;
    int cur = siblingIndex();
    int last = static_cast<int>(list->size()) - 1;
    index = std::clamp(index, 0, last);
    if (index == cur) return;
    // Erasing first makes index the final position: with A, B, C, D, moving A to 2 leaves B, C, D
    // and then gives B, C, A, D.
    std::unique_ptr<GameObject> self = std::move((*list)[cur]);
    list->erase(list->begin() + cur);
    list->insert(list->begin() + index, std::move(self));
}

void destroy(GameObject* obj) {
    if (World* e = World::current()) e->destroy(obj);
}
void destroy(Component* c) {
    if (World* e = World::current()) e->destroy(c);
}
void dontDestroyOnLoad(GameObject* obj) {
    if (World* e = World::current()) e->dontDestroyOnLoad(obj);
}
GameObject* find(const std::string& name) {
    World* e = World::current();
    return e ? e->find(name) : nullptr;
}
GameObject* findWithTag(const std::string& tag) {
    World* e = World::current();
    if (!e) return nullptr;
    auto all = e->findWithTag(tag);
    return all.empty() ? nullptr : all.front();
}
std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) {
    World* e = World::current();
    return e ? e->findWithTag(tag) : std::vector<GameObject*>{};
}

}  // namespace quorvel
