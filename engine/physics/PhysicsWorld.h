#pragma once
// 2D trigger contacts and point queries for box colliders.
//
// Colliders never push each other: the game places them every step and only asks which ones
// overlap. A pair reports contacts when at least one of its two colliders is a trigger:
//   Enter on the first step the two overlap, Stay on every later step while they still
//   overlap, Exit on the step they stop.
// Disabling or removing a collider ends its contacts at once; those Exits are queued and come
// first in the next step()'s result. After a collider is removed no event names it except
// those Exits.
//
// Each collider is on a layer (0-31, default 0): a pair is only considered when each one's
// layer mask holds the other's layer (every layer touches every layer until setLayerMasks).
// Point queries ignore layers.
//
// Use: before each step, setTransform() every collider from its object; then step() and send
// the events to both objects of each pair.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace quorvel {

// Stable for the life of a world, never reused. 0 is never a collider.
using ColliderId = uint32_t;
constexpr ColliderId kNoCollider = 0;

// A box in the object's local space, centred on `offset`.
struct BoxShape {
    Vec2 offset;
    Vec2 size{1, 1};
};

// The carrying object's world transform. Scale multiplies the box's size and offset, then the
// rotation turns both, then the position moves them.
struct ColliderTransform {
    Vec2 position;
    float degrees = 0;
    Vec2 scale{1, 1};
};

struct TriggerEvent {
    enum Kind { Enter, Stay, Exit } kind;
    ColliderId a, b;  // a < b
    bool operator==(const TriggerEvent&) const = default;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;

    ColliderId addBox(uint64_t userData, const BoxShape& shape, bool isTrigger, bool enabled,
                      const ColliderTransform& transform);
    void setShape(ColliderId id, const BoxShape& shape, bool isTrigger);
    // Cheap when nothing changed, so it can be called for every collider before each step.
    void setTransform(ColliderId id, const ColliderTransform& transform);
    void setEnabled(ColliderId id, bool enabled);
    // Cheap when unchanged. Contacts the new layer may not have end with the next step.
    void setLayer(ColliderId id, int layer);
    // masks[a] bit b: layer a may touch layer b. Applies to every collider at once.
    void setLayerMasks(const std::array<uint32_t, 32>& masks);
    void remove(ColliderId id);

    // Queued Exits first (in the order they were queued), then this step's Enters, Stays and
    // Exits, each group in ascending (a, b) order.
    std::vector<TriggerEvent> step(float dt);

    // Every enabled collider whose box contains the point (edges included), ascending by id.
    std::vector<ColliderId> pointQuery(Vec2 worldPoint) const;

    // Unknown or removed ids give 0 / false.
    bool contains(ColliderId id) const;
    uint64_t userData(ColliderId id) const;
    bool isTrigger(ColliderId id) const;
    bool isEnabled(ColliderId id) const;
    size_t colliderCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quorvel
