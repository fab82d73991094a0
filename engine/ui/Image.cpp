#include "engine/ui/Image.h"

#include "engine/render/RenderContext.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace quorvel {

void Graphic::worldCorners(Vec2 out[4]) const {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    Affine2 m = transform().localToWorld();
    Vec2 mn = rt ? rt->rectMin() : Vec2{-0.5f, -0.5f};
    Vec2 sz = rt ? rt->rectSize() : Vec2{1, 1};
    out[0] = m.apply(mn);
    out[1] = m.apply({mn.x + sz.x, mn.y});
    out[2] = m.apply({mn.x + sz.x, mn.y + sz.y});
    out[3] = m.apply({mn.x, mn.y + sz.y});
}

float Graphic::inheritedAlpha() const {
    float a = 1;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        auto* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        a *= g->alpha;
        if (g->ignoreParentGroups) break;
    }
    return a;
}

bool Graphic::raycastAllowed() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        auto* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->blocksRaycasts) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

void Image::SetNativeSize() {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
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
    if (sprite && preserveAspect && sprite->width() > 0 && sprite->height() > 0 && sz.x > 0 &&
        sz.y > 0) {
        // Shrink one side to the sprite's shape; the pivot says where the shrunk side sits.
        Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        float spriteAspect = sprite->width() / sprite->height();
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
