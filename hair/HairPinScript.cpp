#include "hair/HairPinScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "hair/AccHairPinScript.h"
#include "hair/HairMainScript.h"
#include "hair/SelHairPinScript.h"
#include "salon/MainGameScript.h"

namespace quorvel {

namespace {
GameObject* worn(const Handle<GameObject>& h) {
    GameObject* g = h.get();
    return g && !g->isDestroyPending() ? g : nullptr;
}
}  // namespace

void HairPinScript::OnEnable() {
    GameObject* cur = worn(curHairPinObject);
    if (!cur) return;
    auto* acc = cur->GetComponent<AccHairPinScript>();
    const int wornIdx = acc ? acc->idx : -1;
    for (int i = 0; i < int(Items.size()); ++i)
        setMark(i, i == wornIdx);
}

void HairPinScript::selectItem(int idx) {
    wearHairpin(idx);
}

GameObject* HairPinScript::getCurHairpin() const {
    return worn(curHairPinObject);
}

void HairPinScript::playAni(const std::string& aniName) {
    BaseKitPopupScript::playAni(aniName);
    if (aniName != "close") return;
    auto* side = SelHairPinObject ? SelHairPinObject->GetComponent<SelHairPinScript>() : nullptr;
    if (side && side->bOpen) side->playAni("close");
}

void HairPinScript::wearHairpin(int idx) {
    MainGameScript* mg = controller();
    GameObject* hair = mg ? mg->curHairObject.get() : nullptr;
    auto* hms = hair ? hair->GetComponent<HairMainScript>() : nullptr;
    if (!hms || idx < 0 || idx >= int(hms->HairPins.size())) return;
    auto* side = SelHairPinObject ? SelHairPinObject->GetComponent<SelHairPinScript>() : nullptr;

    if (GameObject* cur = worn(curHairPinObject)) {
        auto* acc = cur->GetComponent<AccHairPinScript>();
        if (acc && acc->idx == idx) {
            setMark(idx, false);
            if (side) side->playAni("close");
            Destroy(cur);
            curHairPinObject.reset();
            playOnce("snd01");
            return;
        }
        Destroy(cur);
        curHairPinObject.reset();
    }
    if (preSelectIdx != -1) setMark(preSelectIdx, false);
    preSelectIdx = idx;

    Transform* parent = hms->AccessoryObject ? &hms->AccessoryObject->transform() : nullptr;
    curHairPinObject = Instantiate(hms->HairPins[size_t(idx)], {0, 0.22f, 0}, 0, parent);
    setMark(idx, true);
    if (side) side->playAni("open");
    playOnce("snd01");
}

}  // namespace quorvel
