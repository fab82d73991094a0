#include "salon/DragDrop.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "hair/HairScript.h"
#include "salon/KitScript.h"
#include "salon/KitTool.h"
#include "salon/MainGameScript.h"
#include "salon/TempScript.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {
using GS = MainGameScript::GAMESTATE;
using MGS = MainGameScript::MAINGAMESTATE;

bool isWashingState(GS s) {
    return s == GS::SHAMPOO || s == GS::SHOWER || s == GS::DRYER;
}

constexpr float kHomeSpeed = 5;
constexpr float kHomeReach = 0.1f;
constexpr float kShakeAgainAfter = 1;
}  // namespace

void DragDrop::Awake() {
    mgs = TempScript::getMainGameScript();
}

void DragDrop::Start() {
    canvasGroup = getComponent<CanvasGroup>();
    if (KitTool* t = getComponent<KitTool>())
        tool_ = Handle<Behaviour>(dynamic_cast<Behaviour*>(t));
    setHome(transform().position());
    // The sensor only counts while the tool is in use.
    setSensorCollider(false);
}

KitTool* DragDrop::tool() const {
    return dynamic_cast<KitTool*>(tool_.get());
}

bool DragDrop::isBusy() const {
    MainGameScript* m = mgs.get();
    if (!m) return true;
    return m->isPopup || m->isPause || m->mainGameState == MGS::RUNNING;
}

void DragDrop::OnPointerDown(PointerEventData&) {
    mgs = TempScript::getMainGameScript();
    if (isBusy() || !TouchEnable) return;
    if (!DragEnable) {
        KitTool* t = tool();
        // A washing tool before (or after) its turn says so, and the one that is due shakes.
        if (MainGameScript* m = mgs.get(); t && m && m->isOutOfTurn(gameObject())) m->notYet(*t);
        if (t) t->touchEvent();
        return;
    }
    bTouchDown = true;
}

void DragDrop::OnPointerUp(PointerEventData& data) {
    bool tap = bTouchDown && !data.canceled;
    bTouchDown = false;
    if (KitTool* t = tool(); tap && t) t->touchEvent();
}

void DragDrop::OnBeginDrag(PointerEventData&) {
    if (isBusy() || !DragEnable) return;
    MainGameScript* m = mgs.get();

    Transform& t = transform();
    zorder = t.getSiblingIndex();
    t.setAsLastSibling();
    if (Transform* table = t.parent()) table->setSiblingIndex(1);

    bDragIng = true;
    inTurn_ = true;
    heldAt_ = t.position();
    bTouchDown = false;
    m->kitPopupOpen(-1);
    setSensorCollider(true);
    if (canvasGroup) canvasGroup->blocksRaycasts = false;

    m->mainGameState = MGS::RUNNING;
    if (isWashingState(m->gameState)) m->stopShake(0);

    KitTool* bo = tool();
    if (!bo) return;
    bo->startParticle();
    bo->setPlayAni("run", -1, 1);
    if (ShowsHitMarker && bo->contactPoint() && m->crashPointEffect)
        crashEffectObject =
            instantiate(m->crashPointEffect, bo->contactPoint()->transform().position(), 0);
}

void DragDrop::OnDrag(PointerEventData& eventData) {
    if (!bDragIng || !DragEnable) return;
    if (Camera* cam = Camera::main()) {
        Vec3 w = cam->screenToWorldPoint({eventData.position.x, eventData.position.y, 0});
        heldAt_ = {w.x, w.y, 0};
        transform().setPosition(heldAt_);
    }
    KitTool* bo = tool();
    if (crashEffectObject && bo && bo->contactPoint())
        crashEffectObject->transform().setPosition(bo->contactPoint()->transform().position());
}

void DragDrop::OnEndDrag(PointerEventData& data) {
    // A drag that began ends, even if the tool was made tap-only meanwhile: the lock is ours.
    if (!bDragIng) return;
    bDragIng = false;
    KitTool* bo = tool();
    if (bo && bo->contactPoint() && crashEffectObject) destroy(crashEffectObject.get());
    crashEffectObject.reset();

    if (bo) bo->stopParticle();
    KitScript* sensor = crashObject ? crashObject->getComponent<KitScript>() : nullptr;
    // The target where the tool is let go, not where the last physics step saw it.
    if (sensor && !data.canceled) sensor->retarget();
    // A drag the window took away (focus lost, minimised) acts on nothing: the tool goes home.
    GameObject* target = sensor && !data.canceled ? sensor->curTriggerObject.get() : nullptr;
    // A tool without a sensor or without a target simply goes home and releases the lock. Only
    // hair pieces are targets: a foam spot under the sensor is not something to cut or dye.
    if (!target || !bo || !target->getComponent<HairScript>()) {
        gotoPlace();
        // A styling tool let go beside the hair: a gentle "not yet" on its way home.
        if (bo && sensor && sensor->KitGroupKind != 0 && !data.canceled) bo->notYet();
        return;
    }
    bo->runAction(target);
    // Whatever the tool did with the piece, it either slides (and comes home at the end) or
    // is on its way home; a tool that did neither goes home now.
    if (inTurn_ && !flying_ && !bo->isActing()) gotoPlace();
}

void DragDrop::LateUpdate() {
    // After the animators: a table sliding in must not carry the tool out of the child's hand.
    if (bDragIng) transform().setPosition(heldAt_);
}

void DragDrop::initorg_pos() {
    if (inTurn_)
        org_pos = homeNow();
    else
        setHome(transform().position());
}

void DragDrop::SetOrgPos(Vec3 new_pos) {
    setHome(new_pos);
}

void DragDrop::setHome(Vec3 world) {
    org_pos = world;
    Transform* table = transform().parent();
    Vec2 local = table ? table->worldToLocal().apply(world.xy()) : world.xy();
    homeLocal_ = {local.x, local.y, world.z};
}

Vec3 DragDrop::homeNow() const {
    Transform* table = transform().parent();
    if (!table) return org_pos;
    Vec2 w = table->localToWorld().apply(homeLocal_.xy());
    return {w.x, w.y, org_pos.z};
}

void DragDrop::setSensorCollider(bool on) {
    if (!crashObject) return;
    if (auto* box = crashObject->getComponent<BoxCollider2D>()) box->setEnabled(on);
}

void DragDrop::gotoPlace() {
    setSensorCollider(false);
    if (flight_) stopCoroutine(flight_);
    flying_ = true;
    flight_ = startCoroutine(returnFlight(kHomeSpeed), "returnFlight");
}

Routine DragDrop::returnFlight(float speed) {
    co_await NextFrame{};
    Transform& t = transform();
    for (;;) {
        // Home where the table is now, should it still be sliding.
        org_pos = homeNow();
        Vec3 p = t.position();
        float dx = org_pos.x - p.x, dy = org_pos.y - p.y;
        if (std::sqrt(dx * dx + dy * dy) <= kHomeReach) break;
        float dt = World::current() ? World::current()->deltaTime() : 0;
        float f = std::clamp(speed * dt, 0.0f, 1.0f);
        t.setPosition({p.x + dx * f, p.y + dy * f, 0});
        co_await EndOfFrame{};
    }
    t.setSiblingIndex(zorder);
    if (Transform* table = t.parent()) table->setSiblingIndex(0);
    finishTurn();

    co_await WaitSeconds{kShakeAgainAfter};
    MainGameScript* m = mgs.get();
    if (!bDragIng && m && isWashingState(m->gameState)) m->startShake(0);
}

void DragDrop::directEnd() {
    if (flight_) stopCoroutine(flight_);
    flight_ = {};
    finishTurn();
}

void DragDrop::OnDisable() {
    // Switching the component off leaves its routines running; deactivating the object stops
    // them, and with them the flight that would have released the lock.
    if (inTurn_ && !gameObject().activeInHierarchy()) abandonTurn();
}

void DragDrop::abandonTurn() {
    if (crashEffectObject) destroy(crashEffectObject.get());
    crashEffectObject.reset();
    setSensorCollider(false);
    if (KitTool* bo = tool()) bo->stopParticle();
    backHome();
    if (MainGameScript* m = mgs.get()) m->mainGameState = MGS::STAY;
}

void DragDrop::backHome() {
    inTurn_ = false;
    flying_ = false;
    bDragIng = false;
    org_pos = homeNow();
    transform().setPosition(org_pos);
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
}

void DragDrop::finishTurn() {
    backHome();
    if (KitTool* bo = tool()) {
        bo->setPlayAni("init", -1, 1);
        bo->nextStep();
    }
    if (MainGameScript* m = mgs.get()) m->mainGameState = MGS::STAY;
}

}  // namespace quorvel
