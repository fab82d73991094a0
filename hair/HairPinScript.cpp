/*
 * Wears, swaps and removes the hairpin through the shared wearItem and keeps a second popup in
 * step with it. Putting a pin on opens the side popup, taking it off closes it, and closing this
 * popup closes it as well.
 */
#include "hair/HairPinScript.h"

#include "engine/scene/GameObject.h"
#include "hair/AccHairPinScript.h"
#include "hair/HairMainScript.h"
#include "hair/SelHairPinScript.h"

namespace quorvel {

namespace {
int hairpinOf(GameObject& o) {
    auto* acc = o.getComponent<AccHairPinScript>();
    // -1 stands for an object without an item index; setMark ignores it.
    return acc ? acc->idx : -1;
}
}  // namespace

void HairPinScript::OnEnable() {
    markWorn(curHairPinObject, hairpinOf);
}

void HairPinScript::selectItem(int idx) {
    wearHairpin(idx);
}

GameObject* HairPinScript::getCurHairpin() const {
    return alive(curHairPinObject);
}

SelHairPinScript* HairPinScript::sidePopup() const {
    return SelHairPinObject ? SelHairPinObject->getComponent<SelHairPinScript>() : nullptr;
}

bool HairPinScript::holds(GameObject* pressed) const {
    if (BaseKitPopupScript::holds(pressed)) return true;
    GameObject* side = SelHairPinObject.get();
    // Walks up the parents, since the pressed object may sit deep inside the side popup. Without a
    // side popup the loop does not run.
    for (GameObject* g = pressed; side && g; g = g->parent())
        if (g == side) return true;
    return false;
}

void HairPinScript::playAni(const std::string& aniName) {
    BaseKitPopupScript::playAni(aniName);
    if (aniName != "close") return;
    if (SelHairPinScript* side = sidePopup(); side && side->bOpen) side->playAni("close");
}

void HairPinScript::AniEnd() {
    BaseKitPopupScript::AniEnd();
    if (SelHairPinScript* side = sidePopup(); side && side->bOpen) side->playAni("close");
}

void HairPinScript::wearHairpin(int idx) {
    Wear w = wearItem(curHairPinObject, &HairMainScript::HairPins, idx, hairpinOf);
    SelHairPinScript* side = sidePopup();
    if (!side) return;
    // The side popup chooses the parts of the hairpin that is on.
    if (w == Wear::PutOn) side->playAni("open");
    // Wear::Nothing leaves the side popup as it is.
    if (w == Wear::TakenOff) side->playAni("close");
}

}  // namespace quorvel
