/*
 * Computes world position, rotation and scale on demand by walking up the parent chain; nothing is
 * cached here, so a moved parent shows at the next read. The world setters convert back to local
 * values through the parent. Tree links and sibling order live in GameObject, and setParent moves
 * ownership of the object between a parent's children and a scene's roots.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <sstream>

namespace quorvel {

// x and y come from the virtual computedLocalXY, so a subclass may derive them; z is the stored
// value.
Vec3 Transform::localPosition() const {
    Vec2 xy = computedLocalXY();
    return {xy.x, xy.y, localPosition_.z};
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Affine2 Transform::localToWorld() const {
    Affine2 local = Affine2::trs(computedLocalXY(), localRotation_, {localScale_.x, localScale_.y});
    Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

Vec3 Transform::position() const {
    Affine2 m = localToWorld();
    float z = 0;
    // z is summed unscaled, outside the matrix: 2 under a root at 5 gives 7, and setPosition(7)
    // subtracts that 5 again.
    for (const Transform* t = this; t; t = t->parent())
        z += t->localPosition_.z;
    return {m.tx, m.ty, z};
}

void Transform::setPosition(Vec3 p) {
    Transform* par = parent();
    if (!par) {
        setLocalPosition(p);
        return;
    }
    Vec2 local = par->worldToLocal().apply(p.xy());
    setLocalPosition({local.x, local.y, p.z - par->position().z});
}

float Transform::rotation() const {
    float r = 0;
    for (const Transform* t = this; t; t = t->parent())
        r += t->localRotation_;
    return r;
}

void Transform::setRotation(float degrees) {
    Transform* par = parent();
    // Angles simply add along the chain: world 90 under a parent at 30 stores 60.
    localRotation_ = degrees - (par ? par->rotation() : 0.0f);
}

Vec2 Transform::lossyScale() const {
    Vec2 s{1, 1};
    for (const Transform* t = this; t; t = t->parent())
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y};
    return s;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    GameObject* oldParent = self.parent();
    GameObject* np = newParent ? &newParent->gameObject() : nullptr;
    if (np == oldParent) return;
    // Starts at np itself, so parenting to self is refused as well as to a descendant.
    for (GameObject* a = np; a; a = a->parent())
        if (a == &self) return;  // would make a cycle
    // Read before detaching, since these values depend on the old parent chain.
    Vec3 worldPos = position();
    float worldRot = rotation();
    bool wasActive = self.activeInHierarchy();

    std::unique_ptr<GameObject> owned;
    Scene* scene = self.scene();
    if (oldParent)
        owned = oldParent->detachChild(&self);
    else if (scene)
        owned = scene->detachRoot(&self);
    if (!owned) return;
    if (np) {
        np->addChild(std::move(owned));
    } else {
        World* e = World::current();
        Scene* target = scene ? scene : (e ? e->activeScene() : nullptr);
        if (!target) return;
        target->addRoot(std::move(owned));
    }
    // Local scale is left as it was, so lossyScale can change under the new parent.
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    bool nowActive = self.activeInHierarchy();
    if (World* e = World::current()) {
        // Hooks run only if the move changed the active state, and after the placement is final.
        if (!wasActive && nowActive) e->activateTree(&self);
        if (wasActive && !nowActive) e->deactivateTree(&self);
    }
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().children().size());
}

Transform* Transform::getChild(int index) const {
    auto& ch = gameObject().children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[index]->transform();
}

Transform* Transform::find(const std::string& path) const {
    const GameObject* cur = &gameObject();
    std::stringstream ss(path);
    std::string part;
    // An empty path yields no parts and returns this transform. Among siblings of the same name
    // the first wins, with no backtracking.
    while (std::getline(ss, part, '/')) {
        const GameObject* next = nullptr;
        for (auto& c : cur->children())
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return &cur->transform();
}

int Transform::getSiblingIndex() const {
    return gameObject().siblingIndex();
}
void Transform::setSiblingIndex(int index) {
    gameObject().setSiblingIndex(index);
}
void Transform::setAsLastSibling() {
    gameObject().setSiblingIndex(1 << 30);
}
void Transform::setAsFirstSibling() {
    gameObject().setSiblingIndex(0);
}

}  // namespace quorvel
