#pragma once
// Box colliders on scene objects. Their bodies follow the objects' world transforms before
// every physics step; trigger contacts go to the components of both objects.

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace quorvel {

class Collider2D : public Behaviour {
public:
    ~Collider2D() override;
    bool isTrigger = false;
    Vec2 offset{};

    virtual BoxShape shape() const = 0;
    ColliderId colliderId() const { return id_; }
    // Shape and layer changes (isTrigger, offset, size, the object's layer) reach the body
    // before the next step or query.
    void syncBody();

    void OnEnable() override;
    void OnDisable() override;

    static Collider2D* fromUserData(uint64_t data);

private:
    ColliderId id_ = kNoCollider;
    BoxShape appliedShape_;
    bool appliedTrigger_ = false;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    explicit operator bool() const { return collider != nullptr; }
};

namespace Physics2D {
// Every enabled collider containing the point, in a stable order (creation order).
std::vector<Collider2D*> overlapPointAll(Vec2 point);
// A ray of zero direction is a point query; the first hit or an empty one.
RaycastHit2D raycast(Vec2 origin, Vec2 direction);
std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction);
}  // namespace Physics2D

class World;
void installPhysics(World& engine);

}  // namespace quorvel
