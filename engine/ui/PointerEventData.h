#pragma once
// What the UI event system hands to pointer handlers. Positions are screen pixels with the
// origin at the bottom left, like Input; the data of one press lives from pointer down until
// the release, so handlers may keep reading it across frames.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

namespace quorvel {

class GameObject;

// A UI graphic under a screen point.
struct RaycastResult {
    Handle<GameObject> gameObject;  // the object of the graphic that was hit
    Vec2 screenPosition;            // the point, screen pixels from the bottom left
    Vec2 worldPosition;             // the point in its canvas's space (world or overlay units)
    explicit operator bool() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    Vec2 position;       // now
    Vec2 delta;          // since the previous event of this press
    Vec2 pressPosition;  // where the pointer went down
    int button = 0;      // the one finger, or the left mouse button

    Handle<GameObject> pointerEnter;  // the object under the pointer now
    Handle<GameObject> pointerPress;  // the handler that took pointer down
    Handle<GameObject> pointerDrag;   // the handler that gets the drag events
    bool dragging = false;            // begin drag has been sent for this press
    // Cleared by a pointer-down handler that wants its drag to begin on the first move.
    bool useDragThreshold = true;
    bool eligibleForClick = false;  // no drag so far: a release over the press target clicks
    // The press ended because the window lost the pointer: a drag ends without a drop.
    bool canceled = false;

    RaycastResult pointerCurrentRaycast;  // the hit under `position`
    RaycastResult pointerPressRaycast;    // the hit under `pressPosition`
};

// Components that react to a tap (press and release over the same handler, no drag).
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace quorvel
