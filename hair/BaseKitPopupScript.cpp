#include "hair/BaseKitPopupScript.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "framework/SoundManager.h"
#include "salon/MainGameScript.h"

namespace quorvel {

void BaseKitPopupScript::Start() {
    preSelectIdx = -1;
    controller();
}

MainGameScript* BaseKitPopupScript::controller() {
    if (!mgs)
        if (GameObject* m = Find("MainGameManager")) mgs = m->GetComponent<MainGameScript>();
    return mgs.get();
}

void BaseKitPopupScript::playAni(const std::string& aniName) {
    gameObject().SetActive(true);
    auto* anim = GetComponent<Animator>();
    if (!anim) return;
    if (aniName == "open")
        bOpen = true;
    else if (aniName == "close")
        bOpen = false;
    anim->Play(aniName, -1, 0);
}

void BaseKitPopupScript::AniEnd() {
    bOpen = false;
    gameObject().SetActive(false);
}

void BaseKitPopupScript::setMark(int i, bool on) {
    if (i < 0 || i >= int(Items.size()) || !Items[size_t(i)]) return;
    auto& kids = Items[size_t(i)]->children();
    if (kids.size() > 1) kids[1]->SetActive(on);
}

bool BaseKitPopupScript::isMarked(int i) const {
    if (i < 0 || i >= int(Items.size()) || !Items[size_t(i)]) return false;
    auto& kids = Items[size_t(i)]->children();
    return kids.size() > 1 && kids[1]->activeSelf();
}

void BaseKitPopupScript::playOnce(const std::string& clipName) {
    if (auto* sm = SoundManager::Instance()) sm->Play(clipName, true, false, 0, nullptr, 1);
}

}  // namespace quorvel
