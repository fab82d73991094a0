/*
 * Turns objects and world points into screen pixels and tests whether a tap would land on an
 * object. The centre functions go through worldToScreen unless the object sits in a canvas.
 * reachable builds on uiCentre, so its answer holds for that one pixel, not for the object's whole
 * area.
 */
#include "app/ScreenPoints.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace quorvel {

Vec2 ScreenPoints::screenSize() const {
    return engine_.input().screenSize;
}

bool ScreenPoints::onScreen(Vec2 p) const {
    Vec2 s = screenSize();
    // The upper bounds are exclusive: at width 640, x = 639.5 is inside and 640 is not.
    return p.x >= 0 && p.y >= 0 && p.x < s.x && p.y < s.y;
}

Vec2 ScreenPoints::uiCentre(GameObject& o) const {
    auto* rt = dynamic_cast<RectTransform*>(&o.transform());
    Canvas* canvas = Canvas::of(o);
    if (!rt || !canvas) return worldToScreen(o.transform().position());
    Vec2 mn = rt->rectMin(), sz = rt->rectSize();
    Vec2 local{mn.x + sz.x * 0.5f, mn.y + sz.y * 0.5f};
    Vec2 space = rt->localToWorld().apply(local);
    Vec2 sdl = canvas->spaceToScreen().apply(space);
    // The canvas mapping counts y from the top, so it is flipped: 100 on a 960-high screen becomes
    // 860.
    return {sdl.x, screenSize().y - sdl.y};
}

Vec2 ScreenPoints::worldToScreen(Vec3 p) const {
    Camera* cam = Camera::main();
    if (!cam) return {p.x, p.y};
    Vec3 s = cam->worldToScreenPoint(p);
    return {s.x, s.y};
}

Vec2 ScreenPoints::colliderCentre(GameObject& o) const {
    Vec2 local{};
    if (auto* box = o.getComponent<BoxCollider2D>()) local = box->offset;
    Vec2 w = o.transform().localToWorld().apply(local);
    return worldToScreen({w.x, w.y, 0});
}

bool ScreenPoints::reachable(GameObject& o) const {
    if (!o.activeInHierarchy()) return false;
    EventSystem* es = EventSystem::current();
    Vec2 p = uiCentre(o);
    if (!es || !onScreen(p)) return false;
    RaycastResult hit = es->raycast(p);
    GameObject* handler = hit ? EventSystem::handlerFor(hit.gameObject.get()) : nullptr;
    // Climbing from the handler lets a child's hit count for the object.
    for (GameObject* g = handler; g; g = g->parent())
        if (g == &o) return true;
    return false;
}

}  // namespace quorvel
