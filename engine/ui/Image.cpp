/*
 * Draws a sprite or a plain quad into the object's rectangle, after fading it by the CanvasGroups
 * and, if asked, shrinking it to the sprite's proportions.
 */
#include "engine/ui/Image.h"

#include "engine/render/RenderContext.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace quorvel {

void Image::setNativeSize() {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    // Without a RectTransform or a sprite the size stays as it is.
    if (!rt || !sprite) return;
    rt->setSizeWithCurrentAnchors({sprite->width(), sprite->height()});
}

void Image::drawGraphic(RenderContext& ctx) {
    Color tint = color;
    tint.a *= inheritedAlpha();
    if (tint.a <= 0) return;
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    Vec2 mn = rt ? rt->rectMin() : Vec2{-0.5f, -0.5f};
    Vec2 sz = rt ? rt->rectSize() : Vec2{1, 1};
    // The size checks keep the divisions below away from zero; an empty side just skips the
    // fitting.
    if (sprite && preserveAspect && sprite->width() > 0 && sprite->height() > 0 && sz.x > 0 &&
        sz.y > 0) {
        // Shrink one side to the sprite's shape; the pivot says where the shrunk side sits.
        Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        float spriteAspect = sprite->width() / sprite->height();
        // The rectangle is too wide. For 200 x 100 and a square sprite, w is 100, and a pivot x of
        // 0.5 moves the left edge by 50.
        if (sz.x / sz.y > spriteAspect) {
            float w = sz.y * spriteAspect;
            mn.x += (sz.x - w) * pivot.x;
            sz.x = w;
        } else {
            float h = sz.x / spriteAspect;
            mn.y += (sz.y - h) * pivot.y;
            sz.y = h;
        }
    }
    Affine2 m = transform().localToWorld();
    Vec2 corners[4] = {m.apply(mn), m.apply({mn.x + sz.x, mn.y}), m.apply(mn + sz),
                       m.apply({mn.x, mn.y + sz.y})};
    // A picture that cannot be shown is not a coloured box.
    if (sprite)
        ctx.drawSprite(*sprite, corners, {0, 0}, {1, 1}, tint, Material::Mode::Normal);
    else
        ctx.drawQuad(nullptr, corners, {0, 0}, {1, 1}, tint, Material::Mode::Normal);
}

}  // namespace quorvel
