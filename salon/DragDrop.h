#pragma once
// Pointer behaviour of a kit tool: a tap calls the tool's touchEvent, a drag lifts the tool and
// makes it follow the finger, the drop hands the targeted hair piece to the tool or sends it home.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace quorvel {

class CanvasGroup;
class BaseObjectScript;
class MainGameScript;
class GameObject;

class DragDrop : public Behaviour {
public:
    Handle<CanvasGroup> canvasGroup;
    Vec3 org_pos{};
    Handle<BaseObjectScript> boScript;
    int zorder = 0;
    int DragId = 0;
    bool DragEnable = true;
    bool bDragIng = false;
    int DropId = 0;
    bool DropEnable = true;
    bool TouchEnable = false;
    bool bTouchDown = false;
    Handle<GameObject> crashObject;
    Handle<MainGameScript> mgs;
    Handle<GameObject> crashEffectObject;

    void Awake() override;
    void Start() override;

    bool handlesPointer() const override { return true; }
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDrop(PointerEventData&) override {}

    void initorg_pos();
    void SetOrgPos(Vec3 new_pos) { org_pos = new_pos; }
    void gotoPlace();
    void directEnd();

    // The controller is held by a popup, a pause or another tool.
    bool isBusy() const;

private:
    void setSensorCollider(bool on);
    // The end of a turn: home, raycasts back, "init", the tool's next-step check, STAY.
    void finishTurn();
    static Routine returnFlight(DragDrop* self, float speed);
};

}  // namespace quorvel
