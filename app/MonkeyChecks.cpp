/*
 * Watches the running game for states that a player could not get out of. After a frame,
 * afterFrame gathers the live controls into a Scan and passes it through the salon, cover, popup
 * and pause checks; the first failure found is returned. The timed rules report only when a bad
 * state has lasted longer than its limit, while a logged error, a wrong styling target or a
 * misplaced tool fails at once. checkSalon also remembers drags from one frame to the next, so the
 * checks have to run on every frame.
 */
#include "app/MonkeyChecks.h"

#include "app/ScreenPoints.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "framework/BaseManagerScript.h"
#include "framework/ConfirmPopup.h"
#include "framework/TransitionScript.h"
#include "frontend/ParentalGate.h"
#include "hair/BaseKitPopupScript.h"
#include "hair/HairScript.h"
#include "hair/SelHairPinScript.h"
#include "photo/ScreenShare.h"
#include "salon/DragDrop.h"
#include "salon/KitScript.h"
#include "salon/MainGameScript.h"
#include "tools/BaseObjectScript.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace quorvel {

namespace {

using MG = MainGameScript;

// error, running, tool again, home on the table, sensor on hair, cover, popup, paused, stopped
constexpr int kRules = 9;

std::string seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", double(s));
    return buf;
}

bool isBelow(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

}  // namespace

// What is live on the screen after a frame, gathered in one walk.
struct MonkeyChecks::Scan {
    // The pointers here are meant for the current frame only, so a Scan is made anew in each
    // afterFrame.
    std::vector<Button*> buttons;  // shown and interactable
    std::vector<DragDrop*> tools;  // shown
    std::vector<KitScript*> sensors;
    std::vector<ConfirmPopup*> confirms;
    std::vector<ParentalGate*> gates;
    std::vector<BaseKitPopupScript*> kitPopups;  // shown and open
    ScreenShare* photo = nullptr;
    MG* salon = nullptr;
    BaseManagerScript* manager = nullptr;
    TransitionScript* transition = nullptr;

    explicit Scan(Engine& e) {
        e.forEachLiveObject([&](GameObject* o) {
            // An object about to be destroyed could still look like a way out, so it is left out
            // of all lists.
            if (o->isDestroyPending()) return;
            // Taken before the active test, so a transition on an inactive object is still seen.
            if (auto* t = o->getComponent<TransitionScript>()) transition = t;
            if (!o->activeInHierarchy()) return;
            if (auto* b = o->getComponent<Button>(); b && b->enabled() && b->isInteractable())
                buttons.push_back(b);
            if (auto* d = o->getComponent<DragDrop>(); d && d->enabled()) tools.push_back(d);
            if (auto* k = o->getComponent<KitScript>()) sensors.push_back(k);
            if (auto* c = o->getComponent<ConfirmPopup>()) confirms.push_back(c);
            if (auto* g = o->getComponent<ParentalGate>()) gates.push_back(g);
            if (auto* k = o->getComponent<BaseKitPopupScript>(); k && k->bOpen)
                kitPopups.push_back(k);
            if (auto* s = o->getComponent<ScreenShare>()) photo = s;
            if (auto* m = o->getComponent<BaseManagerScript>()) {
                manager = m;
                if (auto* g = dynamic_cast<MG*>(m)) salon = g;
            }
        });
    }

    // A shown button below `root` (anywhere when null) bound to `method` (with `arg` when 0 or
    // more) that a tap at its centre reaches.
    bool reachableButton(const ScreenPoints& sp, const GameObject* root,
                         std::initializer_list<const char*> methods, int arg = -1) const {
        for (Button* b : buttons) {
            if (root && !isBelow(&b->gameObject(), root)) continue;
            for (const MethodBinding& m : b->onClick) {
                bool named = false;
                for (const char* n : methods)
                    named = named || m.method == n;
                if (!named) continue;
                // A wanted argument must be a bound integer of that value: with 3, only a
                // CameraButton that passes 3 counts, not one that passes 0.
                if (arg >= 0 && !(m.arg.kind == ArgKind::Int && m.arg.i == arg)) continue;
                if (sp.reachable(b->gameObject())) return true;
            }
        }
        return false;
    }

    bool salonBusy() const {
        // No salon counts as busy, so toolThat finds no tool outside it.
        return !salon || salon->isPopup || salon->isPause ||
               salon->mainGameState == MG::MAINGAMESTATE::RUNNING;
    }

    // A tool that a tap or a drag starting at its centre would reach and that would react.
    bool toolThat(const ScreenPoints& sp, const std::function<bool(DragDrop&)>& ok) const {
        if (salonBusy()) return false;
        for (DragDrop* d : tools)
            if (ok(*d) && sp.reachable(d->gameObject())) return true;
        return false;
    }
};

namespace {

// The tool whose tap opens kit popup `idx` (its template says which).
bool opensPopup(DragDrop& d, int idx) {
    // With idx -1, for a popup that the salon does not list, the answer is false for every tool.
    auto* bo = d.gameObject().getComponent<BaseObjectScript>();
    return bo && idx >= 0 && bo->OpensPopup == idx;
}

}  // namespace

MonkeyChecks::MonkeyChecks(Engine& engine, Limits limits) : engine_(engine), limits_(limits) {
    // The sink holds this, so the destructor has to take it out again before the object goes. Only
    // the first error is kept, and info lines are printed only in verbose mode.
    log::setSink([this](const std::string& level, const std::string& line) {
        if (level == "error" && firstError_.empty()) firstError_ = line;
        if (level != "info" || log::verbose()) std::fprintf(stderr, "%s\n", line.c_str());
    });
}

MonkeyChecks::~MonkeyChecks() {
    log::setSink({});
}

std::optional<MonkeyChecks::Failure> MonkeyChecks::afterFrame() {
    const float gameDt = engine_.deltaTime();
    // Real time runs on when the time scale is 0, so the cover, popup and pause rules can still
    // reach their limits; the salon timers count game time and wait while it stands still.
    const float realDt = engine_.unscaledDeltaTime();
    checks_ += kRules;
    if (!firstError_.empty()) return Failure{"an error was logged", firstError_};
    Scan scan(engine_);
    if (auto f = checkSalon(scan, gameDt)) return f;
    if (auto f = checkCover(scan, realDt)) return f;
    if (auto f = checkPopups(scan, realDt)) return f;
    if (auto f = checkPause(scan, realDt)) return f;
    return std::nullopt;
}

std::optional<MonkeyChecks::Failure> MonkeyChecks::checkSalon(const Scan& scan, float gameDt) {
    ScreenPoints sp(engine_);
    MG* mg = scan.salon;
    if (!mg) {
        // Outside the salon the timers and the drag memory are cleared, so a drop in one visit is
        // not held against the next.
        running_.run(false, 0);
        waitingForTool_.run(false, 0);
        awaitingTool_ = toolWasDragged_ = false;
        return std::nullopt;
    }
    const bool held = engine_.input().pointerHeld();
    // RUNNING is normal while the finger is down, so only the time after the release counts.
    running_.run(mg->mainGameState == MG::MAINGAMESTATE::RUNNING && !held, gameDt);
    if (running_.seconds > limits_.runningAfterRelease)
        return Failure{"the salon stays RUNNING after the pointer was released",
                       "mainGameState RUNNING for " + seconds(running_.seconds) +
                           " of game time with the pointer up"};

    if (auto f = checkStyling(scan)) return f;

    bool dragged = false;
    for (DragDrop* d : scan.tools)
        dragged = dragged || d->bDragIng;
    // A drop shows as a drag that was there on the last frame and is gone on this one. The wait it
    // starts lasts over later frames until something answers it.
    if (toolWasDragged_ && !dragged) awaitingTool_ = true;  // a drop
    toolWasDragged_ = dragged;
    if (!awaitingTool_) return std::nullopt;

    // From STEP3 on no tool is expected back; the comparison relies on the order of the GAMEGROUP
    // values.
    const bool playedOut = int(mg->gameGroup) >= int(MG::GAMEGROUP::STEP3);
    const bool toolTakesDrag =
        scan.toolThat(sp, [](DragDrop& d) { return d.DragEnable && !d.bDragIng; });
    const bool nextLive =
        !scan.salonBusy() && scan.reachableButton(sp, nullptr, {"OnKitNextButton"});
    // One way forward is enough: a tool that takes a drag, the next button, the end of the tool
    // steps, or a drag already going on.
    if (playedOut || toolTakesDrag || nextLive || dragged) {
        awaitingTool_ = false;
        waitingForTool_.run(false, 0);
        return std::nullopt;
    }
    waitingForTool_.run(true, gameDt);
    if (waitingForTool_.seconds > limits_.toolAgainAfterDrop)
        return Failure{"no tool responds to a drag after a drop",
                       seconds(waitingForTool_.seconds) +
                           " of game time since a tool was dropped; mainGameState " +
                           std::to_string(int(mg->mainGameState)) + ", isPause " +
                           std::to_string(mg->isPause) + ", isPopup " +
                           std::to_string(mg->isPopup)};
    return std::nullopt;
}

std::optional<MonkeyChecks::Failure> MonkeyChecks::checkStyling(const Scan& scan) {
    MG* mg = scan.salon;
    // A styling sensor only ever holds a hair piece.
    for (KitScript* k : scan.sensors) {
        GameObject* held = k->curTriggerObject.get();
        if (k->KitGroupKind != 0 && held && !held->getComponent<HairScript>())
            return Failure{"a styling tool targets something that is not hair",
                           k->gameObject().name + " holds \"" + held->name + "\""};
    }
    // Once the styling table rests, every tool's home lies on it.
    if (mg->gameGroup != MG::GAMEGROUP::STEP2 || mg->KitObjects.size() < 2) return std::nullopt;
    GameObject* table = mg->KitObjects[1].get();
    if (!table || !table->activeInHierarchy() || table->transform().childCount() < 1)
        return std::nullopt;
    // A table still in motion is not judged. It counts as at rest in the idle state, or once
    // normalizedTime reaches 1.2 in another state; without an Animator it is judged at once.
    if (auto* anim = table->getComponent<Animator>()) {
        AnimatorStateInfo st = anim->getCurrentAnimatorStateInfo(0);
        if (st.normalizedTime < 1.2f && !st.isName("idle")) return std::nullopt;
    }
    // Child 0 is the shelf whose rectangle is measured, and the tools are looked for among the
    // children from 1 on, so the order of children matters.
    GameObject& shelf = table->transform().getChild(0)->gameObject();
    auto* rt = dynamic_cast<RectTransform*>(&shelf.transform());
    Canvas* canvas = Canvas::of(shelf);
    if (!rt || !canvas) return std::nullopt;
    Affine2 toScreen = canvas->spaceToScreen();
    Vec2 mn = rt->rectMin(), sz = rt->rectSize();
    Vec2 a = toScreen.apply(rt->localToWorld().apply(mn));
    Vec2 b = toScreen.apply(rt->localToWorld().apply({mn.x + sz.x, mn.y + sz.y}));
    // The way to the screen may flip an axis, so the two corners are sorted before the test.
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    for (int i = 1; i < table->transform().childCount(); ++i) {
        auto* d = table->transform().getChild(i)->gameObject().getComponent<DragDrop>();
        if (!d) continue;
        // org_pos goes through the canvas mapping alone, without localToWorld, so it is taken as a
        // point in canvas space. A home exactly on the edge passes.
        Vec2 home = toScreen.apply(Vec2{d->org_pos.x, d->org_pos.y});
        if (home.x < x0 || home.x > x1 || home.y < y0 || home.y > y1)
            return Failure{"a tool's home is not on its table",
                           d->gameObject().name + " goes home to " + std::to_string(int(home.x)) +
                               "," + std::to_string(int(home.y)) +
                               " (screen, from the top), off the table"};
    }
    return std::nullopt;
}

std::optional<MonkeyChecks::Failure> MonkeyChecks::checkCover(const Scan& scan, float realDt) {
    TransitionScript* ts = scan.transition;
    // Either sign is enough: a transition under way, or TransitionMode standing at 1.
    const bool covered = ts && (ts->bTransition || ts->TransitionMode == 1);
    covered_.run(covered, realDt);
    if (covered_.seconds > limits_.covered)
        return Failure{"the screen stays covered by a transition",
                       seconds(covered_.seconds) + " covered; bTransition " +
                           std::to_string(ts->bTransition) + ", TransitionMode " +
                           std::to_string(ts->TransitionMode) + ", sceneName \"" + ts->sceneName +
                           "\""};
    return std::nullopt;
}

std::optional<MonkeyChecks::Failure> MonkeyChecks::checkPopups(const Scan& scan, float realDt) {
    ScreenPoints sp(engine_);
    std::string stuck;

    // The grown-ups' gate lies over everything and holds it until it is dismissed.
    if (!scan.gates.empty()) {
        // The gate lies over the other popups, so they are not tested while it is open; their
        // buttons would count as out of reach.
        for (ParentalGate* g : scan.gates)
            if (!scan.reachableButton(sp, &g->gameObject(), {"pressClose"}))
                stuck = g->gameObject().name;
        return popupVerdict(stuck, realDt);
    }
    for (ConfirmPopup* c : scan.confirms)
        if (!scan.reachableButton(sp, &c->gameObject(), {"onCancel", "btnExit", "onConfirm"}))
            stuck = c->gameObject().name;

    // Kit popups close when another tool is tapped or any tool is dragged.
    auto kitClosable = [&](BaseKitPopupScript& k) {
        // The place in kitPopups is the number that tools name in OpensPopup. A tap tool that
        // opens this same popup is no way out, but a tool that takes a drag is.
        int idx = -1;
        if (MG* mg = scan.salon)
            for (size_t i = 0; i < mg->kitPopups.size(); ++i)
                if (mg->kitPopups[i].get() == &k.gameObject()) idx = int(i);
        return scan.toolThat(sp, [&](DragDrop& d) {
            return d.DragEnable || (d.TouchEnable && !opensPopup(d, idx));
        });
    };
    for (BaseKitPopupScript* k : scan.kitPopups) {
        bool closable = false;
        if (auto* side = dynamic_cast<SelHairPinScript*>(k)) {
            // The sides close with their "done" item or with the hairpin popup.
            closable = scan.reachableButton(sp, &side->gameObject(), {"selectItem"}, 3);
            // This second way counts only if the hairpin object still exists and has a popup
            // script; the side is stuck when neither way is there.
            if (GameObject* pins = side->hairPinObject.get())
                if (auto* p = pins->getComponent<BaseKitPopupScript>())
                    closable = closable || kitClosable(*p);
        } else {
            closable = kitClosable(*k);
        }
        if (!closable) stuck = k->gameObject().name;
    }

    if (ScreenShare* s = scan.photo) {
        // Its back button also closes the saved/refused notice shown over it.
        GameObject* p = s->popupCameraObject.get();
        if (p && p->activeInHierarchy() && !scan.reachableButton(sp, p, {"CameraButton"}, 3))
            stuck = p->name;
    }

    return popupVerdict(stuck, realDt);
}

std::optional<MonkeyChecks::Failure> MonkeyChecks::popupVerdict(const std::string& stuck,
                                                                float realDt) {
    // One timer serves all popups: if one stuck popup is followed at once by another, the time
    // runs on, and the message names the last one found.
    popupStuck_.run(!stuck.empty(), realDt);
    if (popupStuck_.seconds > limits_.popupWithoutCloser)
        return Failure{"a popup stays open with nothing on screen to close it",
                       "\"" + stuck + "\" open for " + seconds(popupStuck_.seconds) +
                           " without a reachable control that closes it"};
    return std::nullopt;
}

std::optional<MonkeyChecks::Failure> MonkeyChecks::checkPause(const Scan& scan, float realDt) {
    const bool covered =
        scan.transition && (scan.transition->bTransition || scan.transition->TransitionMode == 1);
    const bool confirmOpen = !scan.confirms.empty() || !scan.gates.empty();
    // A scene about to be replaced may still have isPause set or the time scale at 0, so that time
    // is not counted.
    const bool pendingScene = engine_.sceneChangePending();
    // A pause is excused by a confirm popup, the gate, a cover or a coming scene. An open kit
    // popup is no excuse.
    paused_.run(scan.manager && scan.manager->isPause && !confirmOpen && !covered && !pendingScene,
                realDt);
    if (paused_.seconds > limits_.pausedWithNothingOpen)
        return Failure{"a scene stays paused with nothing open",
                       scan.manager->gameObject().name + ".isPause for " +
                           seconds(paused_.seconds) + " with no popup and no transition"};
    // A transition is no excuse here, unlike for isPause: time scale 0 under a cover is counted.
    stopped_.run(engine_.timeScale() == 0 && !confirmOpen && !pendingScene, realDt);
    if (stopped_.seconds > limits_.pausedWithNothingOpen)
        return Failure{"the game's time stays stopped with nothing open",
                       "time scale 0 for " + seconds(stopped_.seconds) + " with no popup open"};
    return std::nullopt;
}

}  // namespace quorvel
