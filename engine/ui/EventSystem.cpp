/*
 * Turns queued pointer input into handler calls on UI objects. process() walks the events and
 * carries one press at a time through pointerDown, pointerMove and pointerUp, which share held_
 * and data_, the event object passed to handlers. Each step raycasts the graphics under the
 * pointer; press and release then climb from the top hit to the nearest object that handles
 * pointers. Moves and releases count only after a press has set held_. Targets are kept as handles
 * and component ids and looked up again before use, because handlers may destroy objects.
 */
#include "engine/ui/EventSystem.h"

#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace quorvel {

namespace {

EventSystem* gCurrent = nullptr;

// Point in a convex quad, corners in order either way round. Edges count as inside.
bool quadContains(const Vec2 c[4], Vec2 p) {
    // Cross product of the diagonals, twice the signed area: a unit square gives 2 or -2 depending
    // on its winding.
    float area = (c[2].x - c[0].x) * (c[3].y - c[1].y) - (c[2].y - c[0].y) * (c[3].x - c[1].x);
    if (std::fabs(area) < 1e-6f) return false;  // a collapsed rectangle catches nothing
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = c[i], b = c[(i + 1) % 4];
        // The sign tells on which side of the edge p lies. Inside, all signs agree whichever way
        // the corners run; a zero sets neither flag, which is why edges count.
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0) pos = true;
        if (cross < 0) neg = true;
    }
    return !(pos && neg);
}

bool destroyPending(const GameObject* o) {
    for (; o; o = o->parent())
        if (o->isDestroyPending()) return true;
    return false;
}

// A disabled handler is refused here, so handlerFor() climbs past it to a parent.
bool wantsPointer(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return b && b->isActiveAndEnabled() && b->handlesPointer();
}

// Calls `fn` on every pointer-handling Behaviour of the target, in component order. The
// component list is copied first: a handler may add or remove components.
template <class Fn>
void sendTo(const Handle<GameObject>& target, Fn fn) {
    GameObject* go = target.get();
    if (!go) return;
    std::vector<ObjectId> ids;
    for (auto& c : go->components())
        ids.push_back(c->id());
    for (ObjectId id : ids) {
        // An earlier handler may have destroyed or disabled this component, so it is resolved and
        // tested again. The test also proves it is a Behaviour, which the static_cast below relies
        // on.
        auto* c = static_cast<Component*>(Object::resolve(id));
        if (!c || !wantsPointer(c)) continue;
        fn(*static_cast<Behaviour*>(c));
    }
}

struct Hit {
    int tier = 0;  // 1 overlay, 0 camera canvas
    int cameraDepth = 0;
    int sortingOrder = 0;
    int hierarchyIndex = 0;
    RaycastResult result;
    // Top-most first.
    bool operator<(const Hit& o) const {
        // The comparisons are reversed so that an ascending sort puts the front hit first: sorting
        // order 5 comes before 2 within the same tier and camera depth.
        if (tier != o.tier) return tier > o.tier;
        if (cameraDepth != o.cameraDepth) return cameraDepth > o.cameraDepth;
        if (sortingOrder != o.sortingOrder) return sortingOrder > o.sortingOrder;
        return hierarchyIndex > o.hierarchyIndex;
    }
};

}  // namespace

EventSystem::EventSystem(World& engine) : engine_(engine) {
    gCurrent = this;
}

EventSystem::~EventSystem() {
    // Installing a second system constructs it before the first is released, so the older one must
    // not clear the newer one's registration.
    if (gCurrent == this) gCurrent = nullptr;
}

EventSystem* EventSystem::current() {
    return gCurrent;
}

bool EventSystem::isPointerOverGameObject() {
    EventSystem* es = gCurrent;
    if (!es || !es->seenPointer_) return false;
    return static_cast<bool>(es->raycast(es->position_));
}

std::vector<RaycastResult> EventSystem::raycastAll(Vec2 p) const {
    float screenH = engine_.input().screenSize.y;
    // Pointer positions count up from the bottom, SDL pixels down from the top: with a height of
    // 1920, y 100 becomes 1820.
    Vec2 sdl{p.x, screenH - p.y};
    std::vector<Hit> hits;
    int index = 0;
    engine_.forEachLiveObject([&](GameObject* o) {
        // Counted before any filter, so it is the object's place in the walk; on a tie the later
        // object is in front.
        ++index;
        if (!o->activeInHierarchy() || destroyPending(o)) return;
        for (Graphic* g : o->getComponents<Graphic>()) {
            if (!g->enabled() || !g->raycastTarget || !g->raycastAllowed()) continue;
            Canvas* canvas = Canvas::of(*o);
            if (!canvas || !canvas->isActiveAndEnabled()) continue;
            Hit h;
            if (canvas->renderMode == Canvas::RenderMode::ScreenSpaceCamera) {
                Camera* cam = canvas->drawingCamera();
                if (!cam || !cam->isActiveAndEnabled()) continue;  // nothing draws it
                h.cameraDepth = cam->depth;
            } else {
                h.tier = 1;
            }
            Affine2 toScreen = canvas->spaceToScreen();
            Vec2 corners[4];
            g->worldCorners(corners);
            for (Vec2& c : corners)
                c = toScreen.apply(c);
            if (!quadContains(corners, sdl)) continue;
            h.sortingOrder = canvas->sortingOrder;
            h.hierarchyIndex = index;
            h.result.gameObject = Handle<GameObject>(o);
            h.result.screenPosition = p;
            h.result.worldPosition = toScreen.inverse().apply(sdl);
            hits.push_back(h);
            break;  // one hit per object
        }
    });
    std::stable_sort(hits.begin(), hits.end());
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (Hit& h : hits)
        out.push_back(h.result);
    return out;
}

RaycastResult EventSystem::raycast(Vec2 p) const {
    auto all = raycastAll(p);
    if (all.empty()) {
        RaycastResult none;
        none.screenPosition = p;
        return none;
    }
    return all.front();
}

// A press on a label inside a button reaches the button this way. Null in, or no handler up to the
// root, gives null.
GameObject* EventSystem::handlerFor(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (wantsPointer(c.get())) return o;
    return nullptr;
}

void EventSystem::process() {
    // A copy: handlers run while we walk the list.
    std::vector<InputEvent> events = engine_.input().pointerEvents();
    for (const InputEvent& e : events) {
        // Handlers that ask whether the pointer is over the UI see the event being handled.
        seenPointer_ = true;
        position_ = e.position;
        switch (e.kind) {
            case InputEvent::PointerDown:
                // The old press ends at its own last position, not at the new one.
                if (held_) pointerUp(data_.position);  // a lost release: close the old press
                pointerDown(e.position);
                break;
            case InputEvent::PointerMove:
                if (held_) pointerMove(e.position);
                break;
            case InputEvent::PointerUp:
                if (held_) pointerUp(e.position);
                break;
            case InputEvent::PointerCancel:
                if (!held_) break;
                // Set before pointerUp() so handlers can see it. They still get OnPointerUp, and
                // OnEndDrag if dragging, but no drop.
                data_.canceled = true;
                data_.eligibleForClick = false;
                pointerUp(e.position);
                break;
            case InputEvent::KeyDown:
                break;
        }
    }
}

void EventSystem::moveTo(Vec2 p) {
    // Must come before the position is overwritten, or the delta would be zero.
    data_.delta = p - data_.position;
    data_.position = p;
    data_.pointerCurrentRaycast = raycast(p);
    data_.pointerEnter = data_.pointerCurrentRaycast.gameObject;
}

void EventSystem::pointerDown(Vec2 p) {
    // A fresh object keeps flags such as canceled from leaking out of the previous press.
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = p;
    data_.pointerCurrentRaycast = data_.pointerPressRaycast = raycast(p);
    data_.pointerEnter = data_.pointerCurrentRaycast.gameObject;
    // Set even when nothing was hit; the handles are then empty and sendTo() ignores them.
    held_ = true;
    Handle<GameObject> handler(handlerFor(data_.pointerEnter.get()));
    data_.pointerPress = handler;
    data_.pointerDrag = handler;
    data_.eligibleForClick = static_cast<bool>(handler);
    sendTo(handler, [this](Behaviour& b) { b.OnPointerDown(data_); });
}

void EventSystem::pointerMove(Vec2 p) {
    moveTo(p);
    if (!data_.dragging && data_.pointerDrag) {
        Vec2 d = p - data_.pressPosition;
        // Squared lengths, strictly greater: with a threshold of 10, a move of (6, 8) gives 100
        // and is still a tap, while (7, 8) gives 113 and starts a drag.
        bool past = d.x * d.x + d.y * d.y > dragThreshold * dragThreshold;
        if (past || !data_.useDragThreshold) {
            data_.dragging = true;
            data_.eligibleForClick = false;
            Handle<GameObject> target = data_.pointerDrag;
            sendTo(target, [this](Behaviour& b) { b.OnBeginDrag(data_); });
        }
    }
    // The move that starts a drag sends OnBeginDrag and then OnDrag.
    if (data_.dragging) {
        Handle<GameObject> target = data_.pointerDrag;
        sendTo(target, [this](Behaviour& b) { b.OnDrag(data_); });
    }
}

void EventSystem::pointerUp(Vec2 p) {
    moveTo(p);
    held_ = false;
    // The targets are fixed before any handler runs, since handlers can change both data_ and the
    // object tree.
    Handle<GameObject> under(handlerFor(data_.pointerEnter.get()));
    Handle<GameObject> press = data_.pointerPress;
    Handle<GameObject> drag = data_.pointerDrag;
    sendTo(press, [this](Behaviour& b) { b.OnPointerUp(data_); });
    // Handler objects are compared, not graphics, so pressing a button's label and releasing on
    // its background is a click. Eligibility is read after OnPointerUp, which may have cleared it.
    if (data_.eligibleForClick && press && under == press) {
        sendTo(press, [this](Behaviour& b) {
            if (auto* h = dynamic_cast<PointerClickHandler*>(&b)) h->OnPointerClick(data_);
        });
    }
    if (data_.dragging) {
        sendTo(drag, [this](Behaviour& b) { b.OnEndDrag(data_); });
        if (!data_.canceled) sendTo(under, [this](Behaviour& b) { b.OnDrop(data_); });
    }
    data_.pointerPress.reset();
    data_.pointerDrag.reset();
    data_.dragging = false;
    data_.eligibleForClick = false;
}

void installUiEvents(World& engine) {
    // The hook's lambda shares ownership and so keeps the system alive; std::function needs a
    // copyable capture, which a unique_ptr would not be.
    auto es = std::make_shared<EventSystem>(engine);
    engine.hooks().uiEvents = [es] { es->process(); };
}

}  // namespace quorvel
