/*
 * Shows one or both parts of the current hairpin, or closes the popup.
 */
#include "hair/SelHairPinScript.h"

#include "engine/scene/GameObject.h"
#include "hair/HairPinScript.h"

namespace quorvel {

void SelHairPinScript::selectItem(int idx) {
    if (idx == DoneItem) {
        playAni("close");
    } else if (idx >= 0 && idx <= 2) {
        auto* pins = hairPinObject ? hairPinObject->getComponent<HairPinScript>() : nullptr;
        GameObject* pin = pins ? pins->getCurHairpin() : nullptr;
        if (pin && pin->children().size() >= 2) {
            // Index 0 leaves only the first child on, 1 only the second; 2 passes both tests.
            pin->children()[0]->setActive(idx != 1);
            pin->children()[1]->setActive(idx != 0);
        }
    }
    playOnce("snd01");
}

}  // namespace quorvel
