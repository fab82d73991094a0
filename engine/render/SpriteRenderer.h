#pragma once
// Draws a sprite at its object's transform, tinted by a colour, in sorting order.

#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Sprite.h"

namespace quorvel {

class SpriteRenderer : public Renderer, public WorldDrawable {
public:
    SpritePtr sprite;
    Color color = Color::white();
    bool flipX = false, flipY = false;
    // The sprite's size in world units at scale 1 (zero without a sprite).
    Vec2 size() const { return sprite ? sprite->worldSize() : Vec2{}; }
    // The sprite's corners in world space (lower left, lower right, upper right, upper left).
    void worldCorners(Vec2 out[4]) const;

    int drawSortingOrder() const override { return sortingOrder; }
    // The sprite at its pivot, scaled and turned with the object, tinted by color and the
    // property block's colour.
    void draw(RenderContext& ctx) override;
};

}  // namespace quorvel
