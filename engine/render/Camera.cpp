/*
 * Converts points between world, viewport and screen space for an orthographic view, and keeps the
 * list of enabled cameras. The conversions share one view rectangle, derived from the position,
 * orthographicSize and the world's screen size. The list holds object ids rather than pointers,
 * and main() resolves them at each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace quorvel {

Vec2 Camera::screenSize() const {
    World* e = World::current();
    // Without a current world, a fixed portrait size keeps the conversions usable.
    return e ? e->input().screenSize : Vec2{1280, 1920};
}

float Camera::aspect() const {
    Vec2 s = screenSize();
    return s.y > 0 ? s.x / s.y : 1;
}

// With size 9.6 on a 1280 × 1920 screen the view is 12.8 by 19.2 units, so viewport (1, 1) lies
// 6.4 right of and 9.6 above the camera.
Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
    Vec3 c = transform().position();
    float h = orthographicSize * 2, w = h * aspect();
    return {c.x + (v.x - 0.5f) * w, c.y + (v.y - 0.5f) * h, v.z};
}

Vec3 Camera::worldToViewportPoint(Vec3 p) const {
    Vec3 c = transform().position();
    float h = orthographicSize * 2, w = h * aspect();
    return {(p.x - c.x) / w + 0.5f, (p.y - c.y) / h + 0.5f, p.z - c.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 s) const {
    Vec2 sz = screenSize();
    return {s.x / sz.x, s.y / sz.y, s.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
    return viewportToWorldPoint(screenToViewportPoint(s));
}

Vec3 Camera::worldToScreenPoint(Vec3 p) const {
    Vec3 v = worldToViewportPoint(p);
    Vec2 sz = screenSize();
    return {v.x * sz.x, v.y * sz.y, v.z};
}

Affine2 Camera::worldToSdlScreen() const {
    Vec2 sz = screenSize();
    Vec3 c = transform().position();
    float ppu = sz.y / (orthographicSize * 2);  // screen pixels per world unit
    // The negative scale flips y, since SDL counts downwards. At 1920 pixels for 19.2 units, ppu
    // is 100: the camera's position lands on (640, 960) and a point one unit above it on (640,
    // 860).
    return {ppu, 0, 0, -ppu, sz.x / 2 - c.x * ppu, sz.y / 2 + c.y * ppu};
}

namespace {
std::vector<ObjectId>& cameras() {
    static std::vector<ObjectId> list;
    return list;
}
void forget(ObjectId id) {
    auto& l = cameras();
    l.erase(std::remove(l.begin(), l.end(), id), l.end());
}
}  // namespace

const std::vector<ObjectId>& Camera::live() {
    return cameras();
}
void Camera::OnEnable() {
    // Removing first keeps each id in the list once and puts a re-enabled camera last.
    forget(id());
    cameras().push_back(id());
}
void Camera::OnDisable() {
    forget(id());
}
Camera::~Camera() {
    forget(id());
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (ObjectId id : cameras()) {
        auto* c = static_cast<Camera*>(static_cast<Component*>(Object::resolve(id)));
        // An id that no longer resolves is passed over.
        if (!c) continue;
        if (c->gameObject().tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace quorvel
