/*
 * Takes an item popup from opening through choosing to closing. playAni wakes the panel and keeps
 * bOpen in step with the clip, Update acts on outside presses only while bOpen holds, and AniEnd
 * hides the panel again. Choices go through wearItem, which reaches the hairstyle by way of host()
 * and keeps the worn handle, the marks and preSelectIdx in step.
 */
#include "hair/BaseKitPopupScript.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "framework/SoundManager.h"
#include "hair/HairMainScript.h"
#include "hair/KitPopupHost.h"

namespace quorvel {

void BaseKitPopupScript::Start() {
    preSelectIdx = -1;
    // Looks the controller up early; the result is kept in host_, so the returned pointer is not
    // needed here.
    host();
}

void BaseKitPopupScript::Update() {
    if (!bOpen || !closesOnPressOutside()) return;
    World* e = World::current();
    EventSystem* events = EventSystem::current();
    if (!e || !events || !e->input().pointerDown()) return;
    GameObject* pressed = events->raycast(e->input().pointerPosition()).gameObject.get();
    // An open popup stays put for presses on its own objects, whether or not they handle the
    // press.
    if (pressed && holds(pressed)) return;
    // A tool answers the press itself (a kit swaps popups, a drag closes them all).
    GameObject* handler = pressed ? EventSystem::handlerFor(pressed) : nullptr;
    KitPopupHost* h = host();
    if (handler && h && h->isTool(*handler)) return;
    // With an animator this clears bOpen at once, so further presses during the closing clip do
    // not start it again.
    playAni("close");
}

bool BaseKitPopupScript::holds(GameObject* pressed) const {
    // Climbs the parents, since the ray may hit a picture nested deep inside the panel.
    for (GameObject* g = pressed; g; g = g->parent())
        if (g == &gameObject()) return true;
    return false;
}

// KitPopupHost is reached through the Behaviour that implements it, because the handle tracks
// Behaviours; each call casts back. A failed search leaves host_ empty, so the next call searches
// again.
KitPopupHost* BaseKitPopupScript::host() {
    if (!host_)
        if (GameObject* m = find("MainGameManager"))
            if (auto* h = m->getComponent<KitPopupHost>())
                host_ = Handle<Behaviour>(dynamic_cast<Behaviour*>(h));
    return dynamic_cast<KitPopupHost*>(host_.get());
}

void BaseKitPopupScript::playAni(const std::string& aniName) {
    // AniEnd left the panel inactive, so it must be woken before its clip can play.
    gameObject().setActive(true);
    auto* anim = getComponent<Animator>();
    if (!anim) return;
    // Other state names play without touching bOpen.
    if (aniName == "open")
        bOpen = true;
    else if (aniName == "close")
        bOpen = false;
    anim->play(aniName, -1, 0);
}

void BaseKitPopupScript::AniEnd() {
    bOpen = false;
    gameObject().setActive(false);
}

void BaseKitPopupScript::setMark(int i, bool on) {
    if (i < 0 || i >= int(Items.size()) || !Items[size_t(i)]) return;
    auto& kids = Items[size_t(i)]->children();
    if (kids.size() > 1) kids[1]->setActive(on);
}

bool BaseKitPopupScript::isMarked(int i) const {
    if (i < 0 || i >= int(Items.size()) || !Items[size_t(i)]) return false;
    auto& kids = Items[size_t(i)]->children();
    return kids.size() > 1 && kids[1]->activeSelf();
}

GameObject* BaseKitPopupScript::alive(const Handle<GameObject>& h) {
    GameObject* g = h.get();
    return g && !g->isDestroyPending() ? g : nullptr;
}

// With nothing worn the marks stay as they are. Otherwise every item is set, so with four items
// and item 2 worn, only Items[2] ends up marked.
void BaseKitPopupScript::markWorn(const Handle<GameObject>& worn, ItemOf itemOf) {
    GameObject* cur = alive(worn);
    if (!cur) return;
    const int wornIdx = itemOf(*cur);
    for (int i = 0; i < int(Items.size()); ++i)
        setMark(i, i == wornIdx);
}

BaseKitPopupScript::Wear BaseKitPopupScript::wearItem(Handle<GameObject>& worn,
                                                      std::vector<Prefab> HairMainScript::*list,
                                                      int idx, ItemOf itemOf) {
    KitPopupHost* h = host();
    GameObject* hair = h ? h->hairObject() : nullptr;
    auto* hms = hair ? hair->getComponent<HairMainScript>() : nullptr;
    // The index is checked against the template list, not Items, because it picks the template
    // below; setMark checks its own range.
    if (!hms || idx < 0 || idx >= int((hms->*list).size())) return Wear::Nothing;

    // The worn object goes in either case. With 3 worn, choosing 3 ends here as TakenOff, while
    // choosing 5 goes on to put the new item on.
    if (GameObject* cur = alive(worn)) {
        destroy(cur);
        worn.reset();
        if (itemOf(*cur) == idx) {
            setMark(idx, false);
            playOnce("snd01");
            return Wear::TakenOff;
        }
    }
    // Clears the mark of the last choice made here; -1 means there was none yet.
    if (preSelectIdx != -1) setMark(preSelectIdx, false);
    preSelectIdx = idx;

    Transform* parent = hms->AccessoryObject ? &hms->AccessoryObject->transform() : nullptr;
    worn = instantiate((hms->*list)[size_t(idx)], {0, 0.22f, 0}, 0, parent);
    setMark(idx, true);
    playOnce("snd01");
    h->customerReacts("delight");
    return Wear::PutOn;
}

void BaseKitPopupScript::playOnce(const std::string& clipName) {
    if (auto* sm = SoundManager::Instance()) sm->Play(clipName, true, false, 0, nullptr, 1);
}

}  // namespace quorvel
