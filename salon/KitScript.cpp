/*
 * Turns the sensor's trigger contacts into scrubbing or targeting. With KitGroupKind 0, contacts
 * add points to shampoo spots; otherwise one touched piece is kept in curTriggerObject, which
 * DragDrop reads at the drop. Enter may replace the target, stay fills an empty one and exit
 * clears it.
 */
#include "salon/KitScript.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "hair/HairManagerScript.h"
#include "hair/HairScript.h"
#include "salon/ShampooPosScript.h"

#include <climits>

namespace quorvel {

namespace {
// The zone rank of a hair piece; pieces without a zone rank below every zone.
int zoneKind(GameObject* piece) {
    auto* hs = piece ? piece->getComponent<HairScript>() : nullptr;
    GameObject* zone = hs ? hs->HairManagerObject.get() : nullptr;
    auto* hm = zone ? zone->getComponent<HairManagerScript>() : nullptr;
    return hm ? static_cast<int>(hm->HairKind) : INT_MAX;
}

void select(GameObject* piece) {
    if (auto* hs = piece->getComponent<HairScript>()) hs->selectHair();
}
}  // namespace

void KitScript::Start() {
    if (mObject)
        if (auto* a = mObject->getComponent<Animator>()) a->setEnabled(false);
}

void KitScript::scrub(GameObject* spot) {
    if (!spot->compareTag("Pos")) return;
    // Runs on enter and on every stay callback, so points build up while contact lasts.
    if (auto* s = spot->getComponent<ShampooPosScript>()) s->addHP(kSpotPoints);
}

void KitScript::OnTriggerEnter2D(Collider2D* other) {
    GameObject* touched = &other->gameObject();
    if (KitGroupKind == 0) {
        scrub(touched);
        return;
    }
    if (GameObject* cur = curTriggerObject.get()) {
        if (cur == touched) return;
        // A contact that cannot be ranked keeps the current target.
        if (!touched->getComponent<HairScript>()) return;
        // The lower HairKind wins and a tie keeps the current target: with 2 selected, a piece of
        // 1 takes over, but 2 or 3 does not.
        if (zoneKind(touched) >= zoneKind(cur)) return;
        if (auto* hs = cur->getComponent<HairScript>()) hs->unSelectHair();
    }
    curTriggerObject = touched;
    select(touched);
}

void KitScript::OnTriggerStay2D(Collider2D* other) {
    GameObject* touched = &other->gameObject();
    if (KitGroupKind == 0) {
        scrub(touched);
        return;
    }
    // Picks up a piece still in contact after the previous target has left, since it gets no new
    // enter.
    if (curTriggerObject) return;
    curTriggerObject = touched;
    select(touched);
}

void KitScript::OnTriggerExit2D(Collider2D* other) {
    if (KitGroupKind == 0) return;
    GameObject* gone = &other->gameObject();
    if (curTriggerObject.get() == gone) curTriggerObject.reset();
    // Deselects any leaving piece, even one that was not the target.
    if (auto* hs = gone->getComponent<HairScript>()) hs->unSelectHair();
}

}  // namespace quorvel
