#pragma once
// Turns the frame's pointer transitions into UI pointer events (frame step 5).
//
// Each transition raycasts the UI: every active, enabled Graphic with raycastTarget set and no
// CanvasGroup above blocking raycasts, whose rectangle on the screen contains the point.
// Top-most first: overlay canvases above camera canvases (cameras by depth), higher canvas
// sortingOrder first, later in hierarchy order first. The handler of a hit is the first object
// from the hit upward that has an active Behaviour whose handlesPointer() is true; every such
// Behaviour on that object receives the event, in component order.
//
//  down  OnPointerDown to the handler under the point (the press target, also the drag target)
//  move  OnBeginDrag once the pointer is more than dragThreshold pixels from the down point,
//        then OnDrag on this and every later move
//  up    OnPointerUp to the press target (wherever the release is); OnPointerClick when no drag
//        happened and the handler under the release is the press target; after a drag
//        OnEndDrag to the drag target, then OnDrop to the handler under the release
//
// One pointer only: the mouse, or the first finger.

#include "engine/ui/PointerEventData.h"

#include <vector>

namespace quorvel {

class World;
class Behaviour;
struct InputEvent;

class EventSystem {
public:
    explicit EventSystem(World& engine);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The event system of the running engine, or null when none is installed.
    static EventSystem* current();
    // Whether a raycast target lies under the pointer now (where the last dispatched pointer
    // event put it; hovering counts).
    static bool isPointerOverGameObject();

    float dragThreshold = 10;  // pixels

    // Dispatches the pointer transitions of this frame, in order.
    void process();
    // Every raycast target under a screen point (bottom-left origin), top-most first.
    std::vector<RaycastResult> raycastAll(Vec2 screenPosition) const;
    RaycastResult raycast(Vec2 screenPosition) const;
    // The object that handles pointer events for a hit: `from` or its nearest ancestor with a
    // pointer-handling Behaviour; null when there is none.
    static GameObject* handlerFor(GameObject* from);
    // The press in progress (or the last one).
    const PointerEventData& pointer() const { return data_; }
    bool pointerHeld() const { return held_; }

private:
    void pointerDown(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p);
    void moveTo(Vec2 p);

    World& engine_;
    PointerEventData data_;
    bool held_ = false;
    bool seenPointer_ = false;
    Vec2 position_;  // of the last pointer event dispatched
};

// Creates the engine's event system and makes it run at frame step 5.
void installUiEvents(World& engine);

}  // namespace quorvel
