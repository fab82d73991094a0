/*
 * Fits canvases to the screen and maps their space to SDL pixels. Layout sizes the root rectangle
 * in canvas units, then scales it back so it covers the screen or the camera's view. Layout and
 * the mapping to pixels pick between camera and overlay by the same test, and must keep doing so,
 * or things would be drawn away from where they were placed. Enabled canvases register their ids
 * in a shared list that layoutAll walks.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

RectTransform* Canvas::rect() const {
    return dynamic_cast<RectTransform*>(&transform());
}

// Without a world, 1280 x 1920 stands in for the screen, as in layout and spaceToScreen. Without a
// CanvasScaler one unit is one pixel.
float Canvas::scaleFactor() const {
    World* e = World::current();
    Vec2 screen = e ? e->input().screenSize : Vec2{1280, 1920};
    if (auto* s = gameObject().getComponent<CanvasScaler>()) return s->computeScale(screen);
    return 1;
}

Camera* Canvas::drawingCamera() const {
    if (worldCamera) return worldCamera.get();
    return Camera::main();
}

void Canvas::layout() {
    RectTransform* rt = rect();
    if (!rt) return;
    World* e = World::current();
    Vec2 screen = e ? e->input().screenSize : Vec2{1280, 1920};
    float s = scaleFactor();
    // On a 640 x 960 screen with scale 0.5 the root becomes 1280 x 1920 units, and the local scale
    // set below brings it back to 640 x 960 pixels.
    rt->setRootSize(screen / s);
    rt->pivot = {0.5f, 0.5f};
    if (renderMode == RenderMode::ScreenSpaceCamera) {
        // With no camera at all, a camera canvas falls through to the overlay placement.
        if (Camera* cam = drawingCamera()) {
            Vec3 cp = cam->transform().position();
            // orthographicSize is half the view's height: size 5 on a 1000 pixel high screen gives
            // 0.01 world units per pixel, and at scale 2 a canvas unit spans 0.02.
            float worldPerPixel = cam->orthographicSize * 2 / screen.y;
            rt->setLocalPosition({cp.x, cp.y, cp.z + planeDistance});
            rt->setLocalRotation(0);
            rt->setLocalScale({worldPerPixel * s, worldPerPixel * s, 1});
            return;
        }
    }
    // Overlay space is the screen in pixels, origin at the lower left.
    rt->setLocalPosition({screen.x / 2, screen.y / 2, 0});
    rt->setLocalRotation(0);
    rt->setLocalScale({s, s, 1});
}

Affine2 Canvas::spaceToScreen() const {
    World* e = World::current();
    Vec2 screen = e ? e->input().screenSize : Vec2{1280, 1920};
    if (renderMode == RenderMode::ScreenSpaceCamera)
        if (Camera* cam = drawingCamera()) return cam->worldToSdlScreen();
    // Flips y, since SDL counts down from the top: overlay y = 0 maps to screen.y and y = screen.y
    // maps to 0.
    return {1, 0, 0, -1, 0, screen.y};
}

Canvas* Canvas::of(const GameObject& go) {
    Canvas* found = nullptr;
    for (const GameObject* o = &go; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) found = c;  // the root canvas wins
    return found;
}

namespace {
// Enabled canvases of active objects; layout walks these instead of the whole scene.
std::vector<ObjectId>& canvases() {
    static std::vector<ObjectId> list;
    return list;
}
void forget(ObjectId id) {
    auto& l = canvases();
    l.erase(std::remove(l.begin(), l.end(), id), l.end());
}
}  // namespace

void Canvas::OnEnable() {
    // Removing the id first keeps it in the list once, even if the canvas is enabled again.
    forget(id());
    canvases().push_back(id());
    layout();
}
void Canvas::OnDisable() {
    forget(id());
}
Canvas::~Canvas() {
    forget(id());
}

void Canvas::layoutAll() {
    for (ObjectId id : canvases()) {
        auto* c = static_cast<Canvas*>(static_cast<Component*>(Object::resolve(id)));
        if (c && !c->gameObject().parent()) c->layout();  // nested canvases follow their root
    }
}

}  // namespace quorvel
