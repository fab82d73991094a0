/*
 * Moves its object to the pointer's world position while a touch lasts, and switches the trail's
 * object on and off around that. A press places the object, a hold moves it and shows the trail,
 * and a release hides the trail; bMove links the three.
 */
#include "salon/MouseMoveScript.h"

#include "engine/particles/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace quorvel {

namespace {
void showTrail(const Handle<TrailRenderer>& tr, bool on) {
    if (tr) tr->gameObject().setActive(on);
}
}  // namespace

Vec2 MouseMoveScript::GetMousePosition() const {
    World* e = World::current();
    Camera* cam = Camera::main();
    if (!e || !cam) return {};
    Vec2 p = e->input().pointerPosition();
    return cam->screenToWorldPoint({p.x, p.y, 0}).xy();
}

void MouseMoveScript::Update() {
    World* e = World::current();
    if (!e) return;
    const Input& in = e->input();
    if (in.pointerDown()) {
        // The trail shows from the next frame, so no line joins the last touch to this one.
        bMove = true;
        // The old points go before the object jumps, since they belong to the place where the last
        // touch ended.
        if (tr) tr->clear();
        transform().setPosition(Vec3(GetMousePosition()));
    } else if (in.pointerHeld() && bMove) {
        transform().setPosition(Vec3(GetMousePosition()));
        showTrail(tr, true);
    } else if (in.pointerUp()) {
        bMove = false;
        showTrail(tr, false);
    }
}

}  // namespace quorvel
