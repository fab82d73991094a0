/*
 * Plays the game by itself through pointer events, choosing each touch from what the scene holds
 * at that moment. decide looks for the salon, menu or title manager and hands over to the matching
 * routine, which sends taps, starts a drag or idles for some frames. startDrag presses on a tool
 * and sets drag_.active; continueDrag then moves the pointer frame by frame until it releases.
 * Buttons are found by the method their click calls, not by name or place. The step counters
 * choose the next tool or photo button, and returning to the menu resets them.
 */
#include "app/AutoPlayer.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "framework/GameManager.h"
#include "frontend/MenuScript.h"
#include "frontend/TitleManagerScript.h"
#include "hair/BaseKitPopupScript.h"
#include "photo/ScreenShare.h"
#include "salon/DragDrop.h"
#include "salon/KitScript.h"
#include "salon/MainGameScript.h"
#include "tools/BaseObjectScript.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorvel {

namespace {

// Resident memory of this process as the kernel counts it, in kB (0 where unknown).
long residentKiB() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    // Both numbers are in pages and the second is the resident set, so with pages of 4096 bytes a
    // count of 25000 gives 100000 kB. Unless both are read the result is 0.
    int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

constexpr float kStepPixels = 0.045f;  // pointer speed per frame, as a share of screen height

using MG = MainGameScript;

}  // namespace

AutoPlayer::AutoPlayer(Engine& engine, unsigned seed)
    : TouchPlayer(Release::OneAFrame, &engine), rng_(seed) {
    stage_ = int(rng_() % 5);
}

void AutoPlayer::decide() {
    if (engine_->findObjectOfType<MG>()) {
        lastScene_ = "salon";
        decideSalon();
        return;
    }
    if (engine_->findObjectOfType<MenuScript>()) {
        // True only on the first menu decision after the salon, because lastScene_ becomes "menu"
        // below; later menu decisions do not count the visit again.
        if (lastScene_ == "salon") {
            // Back from a visit: the next child waits.
            ++rounds_;
            // What a long run holds on to, one line per visit (scripts/soak reads it).
            log::info("autoplay: visit " + std::to_string(rounds_) + " over, resident memory " +
                      std::to_string(residentKiB()) + " kB");
            if (stopAfter_ > 0 && rounds_ >= stopAfter_) engine_->quit();
            // The next visit gets a new stage, 0 to 4, and starts again at the first tool and the
            // first photo step.
            stage_ = int(rng_() % 5);
            styleStep_ = photoStep_ = 0;
            picks_ = 0;
            pendingDone_ = {};
        }
        lastScene_ = "menu";
        decideMenu();
        return;
    }
    if (engine_->findObjectOfType<TitleManagerScript>()) {
        lastScene_ = "title";
        decideTitle();
        return;
    }
    idle(10);  // the splash, or a scene on its way
}

void AutoPlayer::decideTitle() {
    auto* t = engine_->findObjectOfType<TitleManagerScript>();
    if (t->isPause || !tapButton("NextScene")) {
        idle(15);
        return;
    }
    idle(60);
}

void AutoPlayer::decideMenu() {
    auto* ms = engine_->findObjectOfType<MenuScript>();
    if (ms->isPause) {
        idle(15);
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (gm->GameStage != stage_) {
        // Without a button for the wanted stage the current one is taken instead, so the next
        // decision can go on and does not look for the same button forever.
        if (!tapButton("selectStage", stage_)) stage_ = gm->GameStage;
        idle(45);  // the button's animation ends before the stage is taken
        return;
    }
    // Look at the dressed figure for a moment, then go.
    if (++menuLooks_ < 2) {
        idle(40);
        return;
    }
    menuLooks_ = 0;
    tapButton("StartGame");
    idle(90);
}

void AutoPlayer::decideSalon() {
    auto* mg = engine_->findObjectOfType<MG>();
    if (mg->isPause) {
        if (GameObject* p = mg->popupStoreExit.get(); p && p->activeInHierarchy()) {
            tapButton("onConfirm");
            idle(60);
            return;
        }
        idle(10);
        return;
    }
    if (mg->mainGameState == MG::MAINGAMESTATE::RUNNING) {
        idle(5);  // a tool is still on its way home
        return;
    }
    switch (mg->gameGroup) {
        case MG::GAMEGROUP::STEP1: {
            // States 1 to 3 use tools 0 to 2: state 2 takes tools[1]. When that tool is missing or
            // cannot be dragged yet the player waits; any other state looks for the next button.
            int st = int(mg->gameState);
            if (st >= 1 && st <= 3) {
                // The washing table's tools serve its steps in their order there.
                std::vector<GameObject*> tools = kitTools(*mg, 0);
                GameObject* tool = st <= int(tools.size()) ? tools[size_t(st - 1)] : nullptr;
                auto* dd = tool ? tool->getComponent<DragDrop>() : nullptr;
                if (dd && dd->DragEnable && tool->activeInHierarchy()) {
                    startDrag(tool, 0, 0);
                    return;
                }
                idle(10);
                return;
            }
            if (!tapButton("OnKitNextButton"))
                idle(10);
            else
                idle(90);
            return;
        }
        case MG::GAMEGROUP::STEP2: {
            // The styling tables' tools in their order there: a tap tool is tapped and an item
            // picked in each popup it opens, a drag tool is dragged onto a hair zone (front,
            // middle and back in turn).
            if (pickInOpenPopup()) return;
            std::vector<GameObject*> tools = kitTools(*mg, 1);
            if (styleStep_ >= int(tools.size())) {
                if (tapButton("OnKitNextButton"))
                    idle(60);
                else
                    idle(10);
                return;
            }
            // The step is counted before the tool is used, so a tool that can do nothing now is
            // passed over and does not hold up the rest.
            const int index = styleStep_++;
            GameObject* tool = tools[size_t(index)];
            auto* bo = tool->getComponent<BaseObjectScript>();
            auto* dd = tool->getComponent<DragDrop>();
            if (bo && bo->OpensPopup >= 0) {
                tap(points().uiCentre(*tool));
                picked_.clear();
                // Allows three popups for this tap; with picked_ cleared, a popup used after an
                // earlier tap can be used again.
                picks_ = kPopupPicks;
                idle(40);
            } else if (dd && dd->DragEnable) {
                startDrag(tool, 1, index % 3);
            } else {
                idle(5);  // nothing to do with it now
            }
            return;
        }
        case MG::GAMEGROUP::STEP3:
            if (tapButton("btnEnding"))
                idle(120);
            else
                idle(10);
            return;
        case MG::GAMEGROUP::STEP4: {
            bool done = false;
            switch (photoStep_) {
                case 0:
                    done = tapButton("CameraButton", 0);
                    break;
                case 1:
                    done = tapButton("CameraButton", 1);
                    if (done) ++photosSaved_;
                    break;
                case 2:  // the saved notice (written off the frame: it may take a moment)
                    // Looks once a frame until the notice shows, at most 3000 times, so a notice
                    // that never comes cannot hold the player here.
                    if (auto* shot = engine_->findObjectOfType<ScreenShare>();
                        shot && !shot->noticeShowing() && ++noticeWait_ < kNoticeWaitFrames) {
                        idle(1);
                        return;
                    }
                    noticeWait_ = 0;
                    done = tapButton("CameraButton", 3);
                    break;
                case 3:  // then the popup, unless it closed already
                    done = tapButton("CameraButton", 3) || !findButton("CameraButton", 3, {});
                    break;
                default:
                    done = tapButton("OnHomeBtn");
                    break;
            }
            if (done && photoStep_ < 4) ++photoStep_;
            idle(done ? 50 : 10);
            return;
        }
    }
}

void AutoPlayer::startDrag(GameObject* tool, int kind, int zone) {
    if (!tool || !tool->activeInHierarchy()) {
        idle(5);  // nothing to use: go on with the next
        return;
    }
    drag_ = Drag{};
    drag_.tool = Handle<GameObject>(tool);
    // Without a KitScript below it the tool has no sensor, and continueDrag then steers by the
    // finger itself.
    if (auto* kit = tool->getComponentInChildren<KitScript>())
        drag_.sensor = Handle<GameObject>(&kit->gameObject());
    drag_.pointer = points().uiCentre(*tool);
    drag_.kind = kind;
    drag_.zone = zone;
    drag_.active = true;
    send({InputEvent::PointerDown, drag_.pointer}, 0);
}

void AutoPlayer::continueDrag(std::vector<InputEvent>& events) {
    auto release = [&](int settleFrames) {
        events.push_back({InputEvent::PointerUp, drag_.pointer});
        drag_.active = false;
        idle(settleFrames);
    };
    auto* mg = engine_->findObjectOfType<MG>();
    GameObject* tool = drag_.tool.get();
    // The scene or the tool can go away during a drag, and the frame limit ends one that never
    // reaches its goal; each case still releases the pointer.
    if (!mg || !tool || ++drag_.frames > 1500) {
        release(10);
        return;
    }
    float step = engine_->input().screenSize.y * kStepPixels;
    // Where the tool's sensor is now, relative to the finger.
    Vec2 sensor = drag_.pointer;
    ScreenPoints sp = points();
    if (GameObject* s = drag_.sensor.get()) sensor = sp.colliderCentre(*s);
    // Steering the finger to the target minus this offset puts the sensor on the target. With the
    // finger at (100, 200), the sensor at (110, 260) and the target at (300, 500), the finger goes
    // to (290, 440).
    Vec2 offset{sensor.x - drag_.pointer.x, sensor.y - drag_.pointer.y};

    Vec2 goal = drag_.pointer;
    if (drag_.frames <= 3) {
        // Lift the tool off the table first, past the drag threshold.
        goal = {drag_.pointer.x, drag_.pointer.y + step};
    } else if (drag_.kind == 0) {
        GameObject* spot = unwashedSpot(*mg);
        // State 2 reads Kit1Success[1]; outside states 1 to 3 the range test fails first, so the
        // array is not read.
        int idx = int(mg->gameState) - 1;
        bool stepDone = idx >= 0 && idx < 3 && mg->Kit1Success[size_t(idx)];
        if (!spot || stepDone) {
            release(20);
            return;
        }
        // Small circles over the spot, the way a child scrubs.
        Vec2 c = sp.colliderCentre(*spot);
        // At 0.6 radians a frame a circle takes about 10.5 frames; its radius is half a step, 21.6
        // pixels on a screen 960 pixels high.
        float a = float(drag_.frames) * 0.6f;
        Vec2 target{c.x + std::cos(a) * step * 0.5f, c.y + std::sin(a) * step * 0.5f};
        goal = {target.x - offset.x, target.y - offset.y};
    } else {
        GameObject* piece = hairPiece(*mg, drag_.zone);
        if (!piece) piece = hairPiece(*mg, 0);
        if (!piece) {
            release(10);
            return;
        }
        Vec2 c = sp.colliderCentre(*piece);
        goal = {c.x - offset.x, c.y - offset.y};
        // The sensor has to be within half a step of the hair on five frames before the drop; they
        // are counted over the whole drag and need not follow one another.
        if (distance(sensor, c) < step * 0.5f) {
            if (++drag_.settle > 4) {
                release(30);
                return;
            }
        }
    }
    drag_.pointer = stepTowards(drag_.pointer, goal, step);
    events.push_back({InputEvent::PointerMove, drag_.pointer});
}

std::vector<GameObject*> AutoPlayer::kitTools(MainGameScript& mg, int group) {
    std::vector<GameObject*> tools;
    // Group 0 reads the first table alone, group 1 the tables from 1 to the last. The tables keep
    // ownership, so the list is for use within the current decision.
    for (size_t t = size_t(group); t < mg.KitObjects.size(); ++t) {
        GameObject* table = mg.KitObjects[t].get();
        if (!table) continue;
        for (const auto& child : table->children())
            if (child->activeInHierarchy() && child->getComponent<DragDrop>())
                tools.push_back(child.get());
        if (group == 0) break;  // the washing table only
    }
    return tools;
}

// Works over two decisions: the first picks a random item and remembers the popup's done item, the
// next taps that done item. False lets decideSalon go on to the next tool.
bool AutoPlayer::pickInOpenPopup() {
    if (GameObject* popup = pendingDone_.popup.get()) {
        // The choice made, the popup's own done item closes it.
        const int item = pendingDone_.item;
        // Forgotten before the tap, so a popup that has closed or lost its done button is not
        // waited for.
        pendingDone_ = {};
        if (popup->activeInHierarchy() &&
            tapButton("selectItem", item, [popup](GameObject& o) { return &o == popup; })) {
            idle(30);
            return true;
        }
    }
    if (picks_ <= 0) return false;
    BaseKitPopupScript* open = nullptr;
    engine_->forEachLiveObject([&](GameObject* o) {
        if (open || !o->activeInHierarchy()) return;
        auto* k = o->getComponent<BaseKitPopupScript>();
        if (k && k->bOpen && std::find(picked_.begin(), picked_.end(), o->id()) == picked_.end())
            open = k;
    });
    if (!open) return false;
    GameObject* popup = &open->gameObject();
    // Noted even when it turns out to have no items, so the same popup is not examined again
    // before another tool opens popups.
    picked_.push_back(popup->id());
    --picks_;
    // Its choices are the buttons that select an item on it; the done item comes last.
    std::vector<int> items;
    engine_->forEachLiveObject([&](GameObject* o) {
        auto* b = o->activeInHierarchy() ? o->getComponent<Button>() : nullptr;
        if (!b || !b->enabled() || !b->isInteractable()) return;
        for (const MethodBinding& m : b->onClick)
            if (m.method == "selectItem" && m.target.get() == popup && m.arg.kind == ArgKind::Int &&
                m.arg.i != open->DoneItem)
                items.push_back(m.arg.i);
    });
    if (items.empty()) return false;
    const int item = items[rng_() % items.size()];
    tapButton("selectItem", item, [popup](GameObject& o) { return &o == popup; });
    if (open->DoneItem >= 0) pendingDone_ = {Handle<GameObject>(popup), open->DoneItem};
    idle(40);
    return true;
}

Button* AutoPlayer::findButton(const std::string& method, int arg,
                               const std::function<bool(GameObject&)>& targetOk) const {
    Button* found = nullptr;
    // The walk covers every live object, and the test of found keeps the first match.
    engine_->forEachLiveObject([&](GameObject* o) {
        if (found || !o->activeInHierarchy()) return;
        auto* b = o->getComponent<Button>();
        if (!b || !b->enabled() || !b->isInteractable()) return;
        if (calls(*b, method, arg, targetOk)) found = b;
    });
    return found;
}

// True means that a button was found and the touch sent, not that the button has reacted.
bool AutoPlayer::tapButton(const std::string& method, int arg,
                           const std::function<bool(GameObject&)>& targetOk) {
    Button* b = findButton(method, arg, targetOk);
    if (!b) return false;
    tap(points().uiCentre(b->gameObject()));
    return true;
}

void AutoPlayer::tap(Vec2 p, int holdFrames) {
    send({InputEvent::PointerDown, p}, 0);
    send({InputEvent::PointerUp, p}, holdFrames);
}

}  // namespace quorvel
