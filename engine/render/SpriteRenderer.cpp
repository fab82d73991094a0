/*
 * Places a sprite's four corners in the world and passes them to the render context with texture
 * coordinates and a tint, reading the object's transform afresh on each draw.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/Transform.h"

namespace quorvel {

void SpriteRenderer::worldCorners(Vec2 out[4]) const {
    Vec2 sz = size();
    Vec2 pv = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    // With pivot (0.5, 0.25) and size (2, 4), mn is (-1, -1), which puts the pivot on the object's
    // origin.
    Vec2 mn{-pv.x * sz.x, -pv.y * sz.y};
    Affine2 m = transform().localToWorld();
    out[0] = m.apply(mn);
    out[1] = m.apply({mn.x + sz.x, mn.y});
    out[2] = m.apply(mn + sz);
    out[3] = m.apply({mn.x, mn.y + sz.y});
}

void SpriteRenderer::draw(RenderContext& ctx) {
    if (!sprite) return;
    Color tint = color;
    if (propertyBlock().color) tint = tint * *propertyBlock().color;
    if (tint.a <= 0) return;
    Vec2 corners[4];
    worldCorners(corners);
    // Flipping swaps texture coordinates and leaves the corners alone, so the pivot stays put.
    Vec2 uv0{flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f};
    Vec2 uv1{flipX ? 0.0f : 1.0f, flipY ? 0.0f : 1.0f};
    ctx.drawSprite(*sprite, corners, uv0, uv1, tint,
                   material ? material->mode() : Material::Mode::Normal);
}

}  // namespace quorvel
