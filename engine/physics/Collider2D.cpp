/*
 * Ties collider components to bodies in the PhysicsWorld service and carries trigger events back
 * to behaviours. A body stores its collider's object id as user data, so events and queries find
 * the component by resolving that id rather than by holding a pointer. Object state is pushed one
 * way, from component to body, by syncBody, which runs for the listed colliders before each step
 * and each point query. The list of bodies is shared by the whole process and is emptied when
 * physics is installed.
 */
#include "engine/physics/Collider2D.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace quorvel {

namespace {
// The index fills the high 32 bits and the generation the low ones: index 3, generation 2 becomes
// 0x300000002. unpack must mirror this layout.
uint64_t pack(ObjectId id) {
    return (uint64_t(id.index) << 32) | id.generation;
}
ObjectId unpack(uint64_t v) {
    return {uint32_t(v >> 32), uint32_t(v & 0xffffffffu)};
}

ColliderTransform worldTransformOf(const Transform& t) {
    Vec3 p = t.position();
    return {{p.x, p.y}, t.rotation(), t.lossyScale()};
}

// Colliders that have a body, in creation order.
std::vector<ObjectId>& bodies() {
    static std::vector<ObjectId> list;
    return list;
}
}  // namespace

Collider2D* Collider2D::fromUserData(uint64_t data) {
    return dynamic_cast<Collider2D*>(static_cast<Component*>(Object::resolve(unpack(data))));
}

// The body is removed only while a world with a physics service still exists, as a collider can
// outlive either; the list entry goes in any case.
Collider2D::~Collider2D() {
    World* e = World::current();
    if (e && e->service<PhysicsWorld>() && id_ != kNoCollider)
        e->service<PhysicsWorld>()->remove(id_);
    auto& list = bodies();
    list.erase(std::remove(list.begin(), list.end(), id()), list.end());
}

void Collider2D::OnEnable() {
    World* e = World::current();
    if (!e || !e->service<PhysicsWorld>()) return;
    // The body is made on the first enable and kept through later disables. Enabling again syncs
    // it before switching it on, so it does not come back at its old place or shape.
    if (id_ == kNoCollider) {
        appliedShape_ = shape();
        appliedTrigger_ = isTrigger;
        id_ = e->service<PhysicsWorld>()->addBox(pack(id()), appliedShape_, isTrigger, true,
                                                 worldTransformOf(transform()));
        e->service<PhysicsWorld>()->setLayer(id_, gameObject().layer);
        bodies().push_back(id());
    } else {
        syncBody();
        e->service<PhysicsWorld>()->setEnabled(id_, true);
    }
}

void Collider2D::OnDisable() {
    World* e = World::current();
    if (e && e->service<PhysicsWorld>() && id_ != kNoCollider)
        e->service<PhysicsWorld>()->setEnabled(id_, false);
}

void Collider2D::syncBody() {
    World* e = World::current();
    if (!e || !e->service<PhysicsWorld>() || id_ == kNoCollider) return;
    BoxShape s = shape();
    // The shape is sent only when the offset, size or trigger flag differs from what was last
    // applied. Layer and transform are sent on every call.
    if (!(s.offset == appliedShape_.offset) || !(s.size == appliedShape_.size) ||
        isTrigger != appliedTrigger_) {
        e->service<PhysicsWorld>()->setShape(id_, s, isTrigger);
        appliedShape_ = s;
        appliedTrigger_ = isTrigger;
    }
    e->service<PhysicsWorld>()->setLayer(id_, gameObject().layer);
    e->service<PhysicsWorld>()->setTransform(id_, worldTransformOf(transform()));
}

namespace {

void deliver(TriggerEvent::Kind kind, Collider2D* self, GameObject* obj, Collider2D* other) {
    // Callbacks may add or destroy components, so the loop runs over copied ids and resolves each
    // again just before use. Once the reporting collider is gone, the remaining behaviours are
    // skipped.
    std::vector<ObjectId> ids;
    for (auto& c : obj->components())
        ids.push_back(c->id());
    for (ObjectId id : ids) {
        auto* b = dynamic_cast<Behaviour*>(static_cast<Component*>(Object::resolve(id)));
        if (!b || !b->hasAwoken() || !Object::resolve(self->id())) continue;
        // An inactive object still hears Exit, so that a behaviour can undo what it began on
        // Enter.
        if (!obj->activeInHierarchy() && kind != TriggerEvent::Exit) continue;
        switch (kind) {
            case TriggerEvent::Enter:
                b->OnTriggerEnter2D(other);
                break;
            case TriggerEvent::Stay:
                b->OnTriggerStay2D(other);
                break;
            case TriggerEvent::Exit:
                b->OnTriggerExit2D(other);
                break;
        }
    }
}

void physicsStep(float dt) {
    World* e = World::current();
    PhysicsWorld* w = e->service<PhysicsWorld>();
    // Bodies take the current object state before the step, so contacts reflect moves made since
    // the last one.
    for (ObjectId id : bodies()) {
        auto* c = static_cast<Collider2D*>(static_cast<Component*>(Object::resolve(id)));
        if (c) c->syncBody();
    }
    for (const TriggerEvent& ev : w->step(dt)) {
        Handle<Collider2D> a(Collider2D::fromUserData(w->userData(ev.a)));
        Handle<Collider2D> b(Collider2D::fromUserData(w->userData(ev.b)));
        // Either side may have gone since the contact ended; the survivor still hears of it.
        if (a) deliver(ev.kind, a.get(), &a->gameObject(), b.get());
        // The callbacks for the first side have already run and may have destroyed this one, which
        // is why its handle is tested only now.
        if (b) deliver(ev.kind, b.get(), &b->gameObject(), a.get());
    }
}

}  // namespace

namespace Physics2D {

std::vector<Collider2D*> overlapPointAll(Vec2 point) {
    std::vector<Collider2D*> out;
    World* e = World::current();
    if (!e || !e->service<PhysicsWorld>()) return out;
    // Bodies follow their objects before a query too, so a query right after a move is true.
    for (ObjectId id : bodies()) {
        auto* c = static_cast<Collider2D*>(static_cast<Component*>(Object::resolve(id)));
        if (c) c->syncBody();
    }
    // Results keep the order of pointQuery, leaving out bodies whose id no longer leads to a
    // collider.
    for (ColliderId id : e->service<PhysicsWorld>()->pointQuery(point))
        if (Collider2D* c = Collider2D::fromUserData(e->service<PhysicsWorld>()->userData(id)))
            out.push_back(c);
    return out;
}

std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction) {
    std::vector<RaycastHit2D> out;
    (void)direction;  // the game casts zero-length rays only: point queries
    for (Collider2D* c : overlapPointAll(origin))
        out.push_back({c, origin});
    return out;
}

// Takes the first collider the point query reports at the origin, or a default RaycastHit2D when
// there is none.
RaycastHit2D raycast(Vec2 origin, Vec2 direction) {
    auto all = raycastAll(origin, direction);
    return all.empty() ? RaycastHit2D{} : all.front();
}

}  // namespace Physics2D

void installPhysics(World& engine) {
    auto world = std::make_shared<PhysicsWorld>();
    world->setLayerMasks(engine.layers().masks());
    engine.setService(std::move(world));
    // Ids left over from an earlier engine must not be synced into the new world, whose bodies are
    // created as colliders are enabled.
    bodies().clear();
    engine.hooks().physicsStep = physicsStep;
}

}  // namespace quorvel
