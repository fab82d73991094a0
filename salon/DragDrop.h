#pragma once
// Pointer behaviour of a kit tool: a tap calls the tool's touchEvent, a drag lifts the tool and
// makes it follow the finger, the drop hands the targeted hair piece to the tool or sends it home.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace quorvel {

class CanvasGroup;
class KitTool;
class MainGameScript;
class GameObject;

class DragDrop : public Behaviour {
public:
    Handle<CanvasGroup> canvasGroup;
    Vec3 org_pos{};
    int zorder = 0;
    int DragId = 0;
    bool DragEnable = true;
    bool bDragIng = false;
    int DropId = 0;
    bool DropEnable = true;
    bool TouchEnable = false;
    // The hit marker shows where the tool meets the hair; the washing tools show their own
    // particles there instead.
    bool ShowsHitMarker = true;
    bool bTouchDown = false;
    Handle<GameObject> crashObject;
    Handle<MainGameScript> mgs;
    Handle<GameObject> crashEffectObject;

    void Awake() override;
    void Start() override;
    // A tool switched off in the middle of its turn still gives the lock back.
    void OnDisable() override;
    // A held tool stays under the finger while its table slides.
    void LateUpdate() override;

    bool handlesPointer() const override { return true; }
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDrop(PointerEventData&) override {}

    // Home is the tool's place on its kit table: a tool in its turn keeps that place (the table
    // may have moved under it) instead of taking the spot where the finger holds it.
    void initorg_pos();
    void SetOrgPos(Vec3 new_pos);
    void gotoPlace();
    void directEnd();

    // The controller is held by a popup, a pause or another tool.
    bool isBusy() const;

    // From begin drag until the tool is home again.
    bool inTurn() const { return inTurn_; }

private:
    // The tool on this object (null without one).
    KitTool* tool() const;
    void setSensorCollider(bool on);
    // The turn ends without the flight: home, marker gone, sensor off, STAY.
    void abandonTurn();
    void setHome(Vec3 world);
    // The home on the table where the table is now.
    Vec3 homeNow() const;
    // Out of the turn and in place on the table, taking touches again.
    void backHome();
    // The end of a turn: home, raycasts back, "init", the tool's next-step check, STAY.
    void finishTurn();
    Routine returnFlight(float speed);

    bool inTurn_ = false;
    Vec3 homeLocal_{};     // the home in the table's space
    Vec3 heldAt_{};        // where the finger holds the tool
    bool flying_ = false;  // on the way home; the flight routine outlives it by its shake wait
    RoutineHandle flight_;
    Handle<Behaviour> tool_;
};

}  // namespace quorvel
