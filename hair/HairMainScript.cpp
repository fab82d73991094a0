/*
 * Switches a whole hairstyle between hidden and shown, passing the work on each piece to the
 * HairManagerScript of its zone. Awake hides the zones and starts measuring their pictures, Update
 * puts finished pictures in place every frame, and changeHairState(NORMAL) later shows and
 * initialises them. Empty zone slots are skipped throughout.
 */
#include "hair/HairMainScript.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "framework/SoundManager.h"
#include "framework/UtilsScript.h"
#include "hair/HairManagerScript.h"

namespace quorvel {

void HairMainScript::Awake() {
    changeHairState(HAIRSTATE::READY);
    // Measured while the customer comes in, so her hair answers the tools as soon as it shows.
    for (auto& zone : HairObjects)
        if (auto* hm = zone ? zone->getComponent<HairManagerScript>() : nullptr) hm->fitPictures();
}

void HairMainScript::Update() {
    // The zones may be hidden, their pieces too: the root sees their new pictures arrive.
    for (auto& zone : HairObjects)
        if (auto* hm = zone ? zone->getComponent<HairManagerScript>() : nullptr)
            hm->settlePictures();
}

void HairMainScript::changeHairState(HAIRSTATE state) {
    hairState = state;
    if (state == HAIRSTATE::NORMAL) {
        if (ReadyObject) ReadyObject->setActive(false);
        for (auto& zone : HairObjects) {
            if (!zone) continue;
            // A zone without a manager is still shown; it only misses the initialising and the
            // bounce.
            zone->setActive(true);
            auto* hm = zone->getComponent<HairManagerScript>();
            if (!hm) continue;
            // Each HairScript records its current colour and material here as the ones to go back
            // to, so this comes before dyeing or changeMat.
            hm->hairInit();
            if (GameObject* g = hm->getCurHairObject()) UtilsScript::runAnimation(g, "bounce");
        }
        if (auto* sm = SoundManager::Instance()) sm->Play("hairshow", true, false, 0, nullptr, 1);
    } else if (state == HAIRSTATE::READY) {
        if (ReadyObject) ReadyObject->setActive(false);
        // Only the zones are switched; the pieces keep their own active flags, so the chosen grade
        // survives hiding.
        for (auto& zone : HairObjects)
            if (zone) zone->setActive(false);
    }
}

void HairMainScript::posOnOff(bool isOnOff) {
    for (auto& p : HairPostions) {
        if (!p) continue;
        // The collider has its own enabled flag, so it is switched along with the object to keep
        // the two in agreement.
        if (auto* box = p->getComponent<BoxCollider2D>()) box->setEnabled(isOnOff);
        p->setActive(isOnOff);
    }
}

// HairScript acts on kinds 0 and 1 only; another value leaves the materials alone.
void HairMainScript::changeMat(int kind) {
    for (auto& zone : HairObjects)
        if (zone)
            if (auto* hm = zone->getComponent<HairManagerScript>()) hm->changeMat(kind);
}

}  // namespace quorvel
