#include "frontend/TitleManagerScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Platform.h"
#include "framework/SoundManager.h"
#include "frontend/PopupExitScript.h"

#include <utility>

namespace quorvel {

const std::array<std::string, 10> TitleManagerScript::AdLinks = {
    "https://quorvel.example/go/bubble-bath",
    "https://quorvel.example/go/cupcake-corner",
    "https://quorvel.example/go/puppy-parlour",
    "https://quorvel.example/go/garden-friends",
    "https://quorvel.example/go/starry-dress-up",
    "https://quorvel.example/go/tiny-bakery",
    "https://quorvel.example/go/rainbow-nails",
    "https://quorvel.example/store/app?id=example.quorvel.sandcastle",
    "https://quorvel.example/link/open?app=example.quorvel.painter&from=title",
    "https://quorvel.example/go/sleepy-zoo",
};

namespace {
void playEffect(const char* clip) {
    SoundManager::Instance()->Play(clip, true, false, 0, nullptr, 1);
}
}  // namespace

std::string TitleManagerScript::titleCode() {
    static const std::pair<size_t, const char*> byPosition[] = {
        {0, "ko"}, {2, "in"}, {3, "vi"}, {4, "th"}, {5, "cn"}, {6, "tw"}, {7, "ja"}};
    const Localization& loc = Localization::instance();
    const Locale* selected = loc.selectedLocale();
    if (!selected) return "en";
    const std::vector<Locale>& list = loc.availableLocales();
    for (const auto& [pos, code] : byPosition)
        if (pos < list.size() && list[pos].code == selected->code) return code;
    return "en";
}

void TitleManagerScript::Start() {
    BaseManagerScript::Start();
    // Opened straight from the command line, the title may start before the string tables
    // (and with them the player's language) are known.
    if (Localization::instance().isInitialized())
        showTitleArt();
    else
        StartCoroutine(showTitleArtWhenReady(this), "showTitleArtWhenReady");
    SoundManager::Instance()->Play("intro", false, true, 0, nullptr, 1);
}

void TitleManagerScript::showTitleArt() {
    if (GameObject* title = ImgTitle.get())
        if (auto* sr = title->GetComponent<SpriteRenderer>())
            sr->sprite = Engine::current()->resources().sprite("Title/" + titleCode() + "/T_1");
}

Routine TitleManagerScript::showTitleArtWhenReady(TitleManagerScript* self) {
    WaitUntil ready{[] { return Localization::instance().isInitialized(); }};
    co_await ready;
    self->showTitleArt();
}

void TitleManagerScript::Update() {
    if (Engine::current()->input().backKeyDown()) openPopupExit();
}

void TitleManagerScript::NextScene() {
    if (isPause) return;
    runTransition(0, "MenuScene", 0);
}

void TitleManagerScript::openPopupExit() {
    if (isPause) return;
    playEffect("snd03");
    isPause = true;
    Time::setTimeScale(0);
    GameObject* popup = PopupExit.get();
    if (!popup) return;
    if (auto* p = popup->GetComponent<PopupExitScript>()) {
        Handle<TitleManagerScript> self(this);
        p->SetCallback([self](int reval) {
            if (self) self->callbackPopup(reval);
        });
    }
    popup->SetActive(true);
}

void TitleManagerScript::callbackPopup(int reval) {
    (void)reval;
    isPause = false;
}

void TitleManagerScript::OnAdScroll() {
    if (isPause) return;
    playEffect("snd03");
    GameObject* view = AdScrollView.get();
    Animator* anim = view ? view->GetComponent<Animator>() : nullptr;
    if (!anim) return;
    if (scrollVal != 0) {
        scrollVal = 0;
        anim->Play("ScrollClose", -1, 0);
        StartCoroutine(CheckAnimationState(), "CheckAnimationState");
    } else {
        view->SetActive(true);
        anim->Play("ScrollOpen", -1, 0);
        scrollVal = 1;
    }
}

Routine TitleManagerScript::CheckAnimationState() {
    GameObject* view = AdScrollView.get();
    Handle<Animator> anim(view ? view->GetComponent<Animator>() : nullptr);
    while (anim && anim->GetCurrentAnimatorStateInfo(0).name != "ScrollClose")
        co_await NextFrame{};
    while (anim && anim->GetCurrentAnimatorStateInfo(0).normalizedTime < 1)
        co_await NextFrame{};
    if (GameObject* v = AdScrollView.get()) v->SetActive(false);
}

void TitleManagerScript::onAdClick(int idx) {
    if (isPause) return;
    playEffect("snd03");
    if (idx >= 0 && idx < int(AdLinks.size())) Platform::current().openURL(AdLinks[size_t(idx)]);
}

void TitleManagerScript::TransitionCloseCallback() {
    BaseManagerScript::TransitionCloseCallback();
}

void TitleManagerScript::TransitionOpenCallback() {
    BaseManagerScript::TransitionOpenCallback();
}

void TitleManagerScript::callFunction(const std::string& funcName) {
    log::info(funcName);
}

}  // namespace quorvel
