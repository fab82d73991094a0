/*
 * Puts on, swaps or removes the headband through the base class's wearItem, with headbandOf
 * telling it which item is worn.
 */
#include "hair/HeadbandScript.h"

#include "engine/scene/GameObject.h"
#include "hair/AccHeadbandScript.h"
#include "hair/HairMainScript.h"

namespace quorvel {

namespace {
int headbandOf(GameObject& o) {
    auto* acc = o.getComponent<AccHeadbandScript>();
    // -1 matches no item, so setMark ignores it.
    return acc ? acc->idx : -1;
}
}  // namespace

void HeadbandScript::OnEnable() {
    markWorn(curHeadbandObject, headbandOf);
}

void HeadbandScript::selectItem(int idx) {
    wearHeadband(idx);
}

void HeadbandScript::wearHeadband(int idx) {
    wearItem(curHeadbandObject, &HairMainScript::Headbands, idx, headbandOf);
}

}  // namespace quorvel
