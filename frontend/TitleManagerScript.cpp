/*
 * Runs the title scene: Start loads the promotion links, hides tiles that have none, shows the
 * title art and starts the music; the button handlers then lead to other scenes, the quit popup,
 * the scroll or a web link. Those handlers share isPause and do nothing while it is set;
 * openPopupExit sets it and callbackPopup clears it. scrollVal and closeWatch_ tie OnAdScroll to
 * the coroutine that hides the view once its closing animation has played.
 */
#include "frontend/TitleManagerScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/services/Platform.h"
#include "framework/SoundManager.h"
#include "frontend/ParentalGate.h"
#include "frontend/PopupExitScript.h"

#include <cstdio>

#include <utility>

namespace quorvel {

namespace {
void playEffect(const char* clip) {
    SoundManager::Instance()->Play(clip, true, false, 0, nullptr, 1);
}
}  // namespace

std::string TitleManagerScript::titleCode() {
    // Art goes by position in the locale list, not by the locale's own code: position 5 gives "cn"
    // whatever code stands there, so reordering the list changes the art. Position 1 is not in the
    // table and falls through to "en", as does any position from 8 on.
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
    links = PromotionLinks::load(World::current()->resources());
    // Must follow the load, since it reads links to decide which tiles stay active.
    hideTilesWithoutLinks();
    // Opened straight from the command line, the title may start before the string tables
    // (and with them the player's language) are known.
    if (Localization::instance().isInitialized())
        showTitleArt();
    else
        startCoroutine(showTitleArtWhenReady(), "showTitleArtWhenReady");
    SoundManager::Instance()->Play("intro", false, true, 0, nullptr, 1);
}

void TitleManagerScript::showTitleArt() {
    if (GameObject* title = ImgTitle.get())
        if (auto* sr = title->getComponent<SpriteRenderer>())
            sr->sprite = World::current()->resources().sprite(titlePicture());
}

Routine TitleManagerScript::showTitleArtWhenReady() {
    WaitUntil ready{[] { return Localization::instance().isInitialized(); }};
    co_await ready;
    showTitleArt();
}

void TitleManagerScript::hideTilesWithoutLinks() {
    // Tile "AdNN" opens link NN - 1; one without a link is never a dead address.
    GameObject* view = AdScrollView.get();
    if (!view) return;
    // Stays false when no entry has a link, which is also the result of a rejected file; the
    // toggle is then hidden too.
    bool any = false;
    for (int i = 0; i < int(PromotionLinks::kCount); ++i) {
        char name[16];  // room for any int, so the optimiser sees no truncation
        std::snprintf(name, sizeof name, "Ad%02d", i + 1);
        bool has = !links.at(i).empty();
        any = any || has;
        if (Transform* tile = view->transform().find(name)) tile->gameObject().setActive(has);
    }
    // Nothing to promote: no scroll to open either.
    if (!any && view->transform().parent())
        if (Transform* toggle = view->transform().parent()->find("BtnAdScroll"))
            toggle->gameObject().setActive(false);
}

void TitleManagerScript::Update() {
    if (World::current()->input().backKeyDown()) openPopupExit();
}

void TitleManagerScript::NextScene() {
    if (isPause) return;
    runTransition(0, "MenuScene", 0);
}

void TitleManagerScript::OpenAlbum() {
    if (isPause) return;
    playEffect("snd03");
    runTransition(0, "AlbumScene", 0);
}

void TitleManagerScript::openPopupExit() {
    if (isPause) return;
    playEffect("snd03");
    isPause = true;
    World::current()->setTimeScale(0);
    GameObject* popup = PopupExit.get();
    if (!popup) return;
    if (auto* p = popup->getComponent<PopupExitScript>()) {
        // The callback holds a handle and tests it instead of capturing this, so a call after the
        // manager is gone does nothing.
        Handle<TitleManagerScript> self(this);
        p->SetCallback([self](int reval) {
            if (self) self->callbackPopup(reval);
        });
    }
    popup->setActive(true);
}

void TitleManagerScript::callbackPopup(int reval) {
    (void)reval;
    isPause = false;
}

void TitleManagerScript::OnAdScroll() {
    if (isPause) return;
    playEffect("snd03");
    GameObject* view = AdScrollView.get();
    Animator* anim = view ? view->getComponent<Animator>() : nullptr;
    if (!anim) return;
    // One watcher at a time: a close that is taken back must not hide the view later.
    if (closeWatch_) stopCoroutine(closeWatch_);
    closeWatch_ = {};
    if (scrollVal != 0) {
        // Flipped before the watcher starts, as CheckAnimationState reads it at its end to learn
        // whether the close still stands.
        scrollVal = 0;
        anim->play("ScrollClose", -1, 0);
        closeWatch_ = startCoroutine(CheckAnimationState(), "CheckAnimationState");
    } else {
        view->setActive(true);
        anim->play("ScrollOpen", -1, 0);
        scrollVal = 1;
    }
}

Routine TitleManagerScript::CheckAnimationState() {
    GameObject* view = AdScrollView.get();
    Handle<Animator> anim(view ? view->getComponent<Animator>() : nullptr);
    // Right after play the animator may still report the former state, so wait for the close state
    // to begin; without this the next loop could end at once and the view vanish before it folds.
    while (anim && anim->getCurrentAnimatorStateInfo(0).name != "ScrollClose")
        co_await NextFrame{};
    // normalizedTime reaches 1 when the clip has played through once. Leaving the state or losing
    // the animator also ends the wait.
    while (anim && anim->getCurrentAnimatorStateInfo(0).isName("ScrollClose") &&
           anim->getCurrentAnimatorStateInfo(0).normalizedTime < 1)
        co_await NextFrame{};
    if (scrollVal != 0) co_return;  // opened again meanwhile
    if (GameObject* v = AdScrollView.get()) v->setActive(false);
}

void TitleManagerScript::onAdClick(int idx) {
    if (isPause) return;
    playEffect("snd03");
    // An index out of range gives an empty string and stops below, like a tile without a link. The
    // copy gives the lambda its own text, independent of this object.
    std::string link = links.at(idx);
    if (link.empty()) return;
    // Leaving the game is for grown-ups: the gate asks first and pauses the title meanwhile.
    ParentalGate::ask([link](bool passed) {
        if (passed) Platform::current().openURL(link);
    });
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
