#pragma once
// The box collider: an axis-aligned box of the object's scale, centred at the offset.

#include "engine/physics/Collider2D.h"

namespace quorvel {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    BoxShape shape() const override { return {offset, size}; }
};

}  // namespace quorvel
