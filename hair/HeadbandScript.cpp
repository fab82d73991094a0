#include "hair/HeadbandScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "hair/AccHeadbandScript.h"
#include "hair/HairMainScript.h"
#include "salon/MainGameScript.h"

namespace quorvel {

namespace {
GameObject* worn(const Handle<GameObject>& h) {
    GameObject* g = h.get();
    return g && !g->isDestroyPending() ? g : nullptr;
}
}  // namespace

void HeadbandScript::OnEnable() {
    GameObject* cur = worn(curHeadbandObject);
    if (!cur) return;
    auto* acc = cur->GetComponent<AccHeadbandScript>();
    const int wornIdx = acc ? acc->idx : -1;
    for (int i = 0; i < int(Items.size()); ++i)
        setMark(i, i == wornIdx);
}

void HeadbandScript::selectItem(int idx) {
    wearHeadband(idx);
}

void HeadbandScript::wearHeadband(int idx) {
    MainGameScript* mg = controller();
    GameObject* hair = mg ? mg->curHairObject.get() : nullptr;
    auto* hms = hair ? hair->GetComponent<HairMainScript>() : nullptr;
    if (!hms || idx < 0 || idx >= int(hms->Headbands.size())) return;

    if (GameObject* cur = worn(curHeadbandObject)) {
        auto* acc = cur->GetComponent<AccHeadbandScript>();
        if (acc && acc->idx == idx) {
            setMark(idx, false);
            Destroy(cur);
            curHeadbandObject.reset();
            playOnce("snd01");
            return;
        }
        Destroy(cur);
        curHeadbandObject.reset();
    }
    if (preSelectIdx != -1) setMark(preSelectIdx, false);
    preSelectIdx = idx;

    Transform* parent = hms->AccessoryObject ? &hms->AccessoryObject->transform() : nullptr;
    curHeadbandObject = Instantiate(hms->Headbands[size_t(idx)], {0, 0.22f, 0}, 0, parent);
    setMark(idx, true);
    playOnce("snd01");
}

}  // namespace quorvel
