/*
 * Plays the game by choosing touches from what the scene currently holds. decide picks a handler
 * by which manager script it finds: salon first, then menu, then title. The handlers tap buttons
 * through tapButton, which asks findButton for a live match, or begin a drag with startDrag that
 * continueDrag then steers until it sends the release. The counters stage_, styleStep_ and
 * photoStep_ remember how far a visit has come, and the first menu seen after a salon resets them.
 * A handler that finds nothing to press idles and looks again later, so the player follows the
 * game's own pace.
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
#include "hair/ColorScript.h"
#include "hair/HairPinScript.h"
#include "hair/HeadbandScript.h"
#include "hair/SelHairPinScript.h"
#include "photo/ScreenShare.h"
#include "salon/DragDrop.h"
#include "salon/KitScript.h"
#include "salon/MainGameScript.h"
#include "tools/DyeCombScript.h"
#include "tools/DyeScript.h"
#include "tools/GrowthScript.h"
#include "tools/KitHairPinScript.h"
#include "tools/KitHeadbandScript.h"
#include "tools/ScissorsScript.h"
#include "tools/StraightScript.h"
#include "tools/WaveScript.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace quorvel {

namespace {

// Resident memory of this process as the kernel counts it, in kB (0 where unknown).
long residentKiB() {
    long pages = 0, resident = 0;
    // The kernel reports statm in pages: the first number is the total size and the second the
    // resident part. With 4096-byte pages each page adds 4 kB, so 25000 resident pages give 100000
    // kB.
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

constexpr float kStepPixels = 0.045f;  // pointer speed per frame, as a share of screen height

using MG = MainGameScript;

template <class T>
bool has(GameObject& o) {
    return o.getComponent<T>() != nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer(Engine& engine, unsigned seed)
    : TouchPlayer(Release::OneAFrame, &engine), rng_(seed) {
    // A stage from 0 to 4. Every random choice comes from rng_, so the draws repeat for the same
    // seed.
    stage_ = int(rng_() % 5);
}

// Both later branches rely on the order of these tests, since the first script found decides the
// handler. Each handler looks its script up again without a null check, so it may only be called
// from here, after the matching test.
void AutoPlayer::decide() {
    if (engine_->findObjectOfType<MG>()) {
        lastScene_ = "salon";
        decideSalon();
        return;
    }
    if (engine_->findObjectOfType<MenuScript>()) {
        // True only on the first menu decision after a visit, because lastScene_ becomes "menu"
        // below. That way a visit is counted once, however long the menu stays.
        if (lastScene_ == "salon") {
            // Back from a visit: the next child waits.
            ++rounds_;
            // What a long run holds on to, one line per visit (scripts/soak reads it).
            log::info("autoplay: visit " + std::to_string(rounds_) + " over, resident memory " +
                      std::to_string(residentKiB()) + " kB");
            if (stopAfter_ > 0 && rounds_ >= stopAfter_) engine_->quit();
            stage_ = int(rng_() % 5);
            // Without this the next visit would start at the last styling step and the home
            // button.
            styleStep_ = photoStep_ = 0;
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
    // A paused title is not tapped at all: the test stops before tapButton runs.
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
        // When no button offers the wanted stage, the current one is accepted, so the next
        // decision passes this test instead of asking again. With stage_ 3 and GameStage 0, a
        // missing button sets stage_ to 0.
        if (!tapButton("selectStage", stage_)) stage_ = gm->GameStage;
        idle(45);  // the button's animation ends before the stage is taken
        return;
    }
    // Look at the dressed figure for a moment, then go.
    if (++menuLooks_ < 2) {
        idle(40);
        return;
    }
    // Start is pressed on the second look and the count begins again, so a start that did not take
    // is tried anew after two more looks.
    menuLooks_ = 0;
    tapButton("StartGame");
    idle(90);
}

void AutoPlayer::decideSalon() {
    auto* mg = engine_->findObjectOfType<MG>();
    if (mg->isPause) {
        // The only pause answered with a tap is the one with the exit popup showing; its confirm
        // button leaves the salon. Other pauses are waited out.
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
            int st = int(mg->gameState);
            // States 1 to 3 each use the table child with the same index, so child 0 is never
            // picked up. In other states the washing has no tool to offer and the next button is
            // tried.
            if (st >= 1 && st <= 3) {
                GameObject* table = mg->KitObjects.empty() ? nullptr : mg->KitObjects[0].get();
                Transform* t = table ? &table->transform() : nullptr;
                GameObject* tool =
                    t && st < t->childCount() ? &t->getChild(st)->gameObject() : nullptr;
                auto* dd = tool ? tool->getComponent<DragDrop>() : nullptr;
                // A tool that cannot be dragged yet is left alone, since a press on it would start
                // a drag_ that moves nothing.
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
            auto toolOf = [&](auto* script) -> GameObject* {
                return script ? &script->gameObject() : nullptr;
            };
            // Several popups bind a method called selectItem with overlapping numbers. The null
            // pointer passed as typeTag carries only a type, and the filter accepts a button only
            // if its target object has that component.
            auto popupItem = [&](auto typeTag, int idx) {
                using P = std::remove_pointer_t<decltype(typeTag)>;
                return tapButton("selectItem", idx, [](GameObject& o) { return has<P>(o); });
            };
            // Drawn on every styling decision, though only step 5 uses it. Moving it into that
            // case would shift all later draws and change what a given seed plays.
            int colour = int(rng_() % 4);
            // A fixed tour: steps 0 to 3 drag tools over the hair, 4 to 6 pick a colour and comb
            // it in, 7 to 10 set hairpins, 11 and 12 a headband. A tap that opens a popup is
            // followed by a pause, so the popup can appear before its item is looked for.
            switch (styleStep_) {
                case 0:
                    startDrag(toolOf(engine_->findObjectOfType<ScissorsScript>()), 1, 0);
                    break;
                case 1:
                    startDrag(toolOf(engine_->findObjectOfType<GrowthScript>()), 1, 1);
                    break;
                case 2:
                    startDrag(toolOf(engine_->findObjectOfType<StraightScript>()), 1, 2);
                    break;
                case 3:
                    startDrag(toolOf(engine_->findObjectOfType<WaveScript>()), 1, 0);
                    break;
                case 4:
                    if (GameObject* d = toolOf(engine_->findObjectOfType<DyeScript>()))
                        tap(points().uiCentre(*d));
                    idle(40);
                    break;
                case 5:
                    popupItem(static_cast<ColorScript*>(nullptr), colour);
                    idle(30);
                    break;
                case 6:
                    startDrag(toolOf(engine_->findObjectOfType<DyeCombScript>()), 1, 1);
                    break;
                case 7:
                    if (GameObject* k = toolOf(engine_->findObjectOfType<KitHairPinScript>()))
                        tap(points().uiCentre(*k));
                    idle(40);
                    break;
                case 8:
                    popupItem(static_cast<HairPinScript*>(nullptr), int(rng_() % 6));
                    idle(40);
                    break;
                case 9:
                    popupItem(static_cast<SelHairPinScript*>(nullptr), int(rng_() % 3));
                    idle(30);
                    break;
                case 10:  // done with the sides
                    popupItem(static_cast<SelHairPinScript*>(nullptr), 3);
                    idle(30);
                    break;
                case 11:
                    if (GameObject* k = toolOf(engine_->findObjectOfType<KitHeadbandScript>()))
                        tap(points().uiCentre(*k));
                    idle(40);
                    break;
                case 12:
                    popupItem(static_cast<HeadbandScript*>(nullptr), int(rng_() % 6));
                    idle(40);
                    break;
                default:
                    // This step does not advance, so the next button is tried again until the game
                    // group changes.
                    if (tapButton("OnKitNextButton"))
                        idle(60);
                    else
                        idle(10);
                    return;
            }
            // Steps move on even when a tap found no button, so a popup that failed to open cannot
            // hold up the visit.
            ++styleStep_;
            return;
        }
        case MG::GAMEGROUP::STEP3:
            if (tapButton("btnEnding"))
                idle(120);
            else
                idle(10);
            return;
        case MG::GAMEGROUP::STEP4: {
            // Set only when the wanted tap was made; otherwise the same step is tried again after
            // a short wait.
            bool done = false;
            switch (photoStep_) {
                case 0:
                    done = tapButton("CameraButton", 0);
                    break;
                case 1:
                    done = tapButton("CameraButton", 1);
                    // Counts the tap that asks for the save, not a finished file.
                    if (done) ++photosSaved_;
                    break;
                case 2:  // the saved notice (written off the frame: it may take a moment)
                    // Waits one frame at a time until the notice shows. After kNoticeWaitFrames
                    // looks it goes on regardless, so a notice that never comes cannot stop the
                    // run.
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
            // Stops at 4, where the home button is tapped until the salon is left.
            if (done && photoStep_ < 4) ++photoStep_;
            idle(done ? 50 : 10);
            return;
        }
    }
}

void AutoPlayer::startDrag(GameObject* tool, int kind, int zone) {
    if (!tool || !tool->activeInHierarchy()) {
        ++styleStep_;  // nothing to use: go on with the next tool
        idle(5);
        return;
    }
    // Starting from a fresh Drag clears the frame and settle counts, which would otherwise cut the
    // new drag short.
    drag_ = Drag{};
    drag_.tool = Handle<GameObject>(tool);
    // The sensor is the part that must touch the foam or hair, and it can sit away from where the
    // finger holds the tool. Without a KitScript the handle stays empty and the pointer itself is
    // aimed.
    if (auto* kit = tool->getComponentInChildren<KitScript>())
        drag_.sensor = Handle<GameObject>(&kit->gameObject());
    drag_.pointer = points().uiCentre(*tool);
    drag_.kind = kind;
    drag_.zone = zone;
    drag_.active = true;
    send({InputEvent::PointerDown, drag_.pointer}, 0);
}

void AutoPlayer::continueDrag(std::vector<InputEvent>& events) {
    // Every end of a drag goes through here, so the press sent by startDrag always gets its
    // matching release, at the last pointer position.
    auto release = [&](int settleFrames) {
        events.push_back({InputEvent::PointerUp, drag_.pointer});
        drag_.active = false;
        idle(settleFrames);
    };
    auto* mg = engine_->findObjectOfType<MG>();
    GameObject* tool = drag_.tool.get();
    // The salon or the tool may vanish in mid-drag, and a goal may never be reached; the frame
    // limit ends such a drag.
    if (!mg || !tool || ++drag_.frames > 1500) {
        release(10);
        return;
    }
    float step = engine_->input().screenSize.y * kStepPixels;
    // Where the tool's sensor is now, relative to the finger.
    Vec2 sensor = drag_.pointer;
    ScreenPoints sp = points();
    if (GameObject* s = drag_.sensor.get()) sensor = sp.colliderCentre(*s);
    // Aiming the pointer at target minus offset puts the sensor on the target. With the pointer at
    // (320, 440) and the sensor at (300, 400) the offset is (-20, -40), so a target at (500, 600)
    // needs the pointer at (520, 640). It is measured anew each frame because the tool moves.
    Vec2 offset{sensor.x - drag_.pointer.x, sensor.y - drag_.pointer.y};

    Vec2 goal = drag_.pointer;
    if (drag_.frames <= 3) {
        // Lift the tool off the table first, past the drag threshold.
        goal = {drag_.pointer.x, drag_.pointer.y + step};
    } else if (drag_.kind == 0) {
        GameObject* spot = unwashedSpot(*mg);
        // gameState 1 to 3 maps to Kit1Success entries 0 to 2; the range is checked before the
        // array is read.
        int idx = int(mg->gameState) - 1;
        bool stepDone = idx >= 0 && idx < 3 && mg->Kit1Success[size_t(idx)];
        if (!spot || stepDone) {
            release(20);
            return;
        }
        // Small circles over the spot, the way a child scrubs.
        Vec2 c = sp.colliderCentre(*spot);
        // At 0.6 radians a frame a full circle takes about 10.5 frames. On a 960-pixel-high screen
        // step is 43.2, so the circle's radius is 21.6 pixels.
        float a = float(drag_.frames) * 0.6f;
        Vec2 target{c.x + std::cos(a) * step * 0.5f, c.y + std::sin(a) * step * 0.5f};
        goal = {target.x - offset.x, target.y - offset.y};
    } else {
        GameObject* piece = hairPiece(*mg, drag_.zone);
        // Zone 0 is the fallback when the wanted zone has no piece.
        if (!piece) piece = hairPiece(*mg, 0);
        if (!piece) {
            release(10);
            return;
        }
        Vec2 c = sp.colliderCentre(*piece);
        goal = {c.x - offset.x, c.y - offset.y};
        // The fifth frame with the sensor this close drops the tool. The count is not cleared when
        // the sensor drifts off, so the five frames need not be consecutive.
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

Button* AutoPlayer::findButton(const std::string& method, int arg,
                               const std::function<bool(GameObject&)>& targetOk) const {
    Button* found = nullptr;
    engine_->forEachLiveObject([&](GameObject* o) {
        // The walk cannot be stopped early, so later objects are skipped once a match is held; the
        // first match in walk order wins.
        if (found || !o->activeInHierarchy()) return;
        auto* b = o->getComponent<Button>();
        if (!b || !b->enabled() || !b->isInteractable()) return;
        if (calls(*b, method, arg, targetOk)) found = b;
    });
    return found;
}

// Returns false without sending any input when no button matches, which callers use to decide
// whether to move on or retry.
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
