/*
 * Works out where a graphic lies and what the CanvasGroups around it do to it; both group walks
 * start at the graphic's own object and go up through its parents.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"

namespace quorvel {

void Graphic::worldCorners(Vec2 out[4]) const {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    Affine2 m = transform().localToWorld();
    // Without a RectTransform the graphic is a unit square centred on its origin.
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
        auto* g = o->getComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        // Multiplied before the break, so a group that ignores its parents still counts itself:
        // 0.5 under 0.8 gives 0.4, or 0.5 if the inner one ignores parents.
        a *= g->alpha;
        if (g->ignoreParentGroups) break;
    }
    return a;
}

bool Graphic::raycastAllowed() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        auto* g = o->getComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->blocksRaycasts) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

}  // namespace quorvel
