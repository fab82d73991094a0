/*
 * Plays the game with random touches, weighted towards getting on with it. look() counts the frame
 * and records which screen is up, then decide() picks one gesture, either a step that advances the
 * current screen or mischief such as stray taps, bursts and back keys. Taps and keys are queued in
 * full through send(), while a drag is steered frame by frame in continueDrag() from the state
 * startDrag() left in drag_. The choices draw on the one generator rng_, so adding or removing a
 * roll anywhere changes the rest of a seed's run. Except for look() and screen(), the code uses
 * engine_ unchecked and needs attach() first.
 */
#include "app/MonkeyPlayer.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "framework/TransitionScript.h"
#include "frontend/AlbumScript.h"
#include "frontend/MenuScript.h"
#include "frontend/ParentalGate.h"
#include "frontend/PopupExitScript.h"
#include "frontend/PopupSetScript.h"
#include "frontend/PopupStoreExitScript.h"
#include "frontend/Splash.h"
#include "frontend/TitleManagerScript.h"
#include "hair/ColorScript.h"
#include "hair/HairPinScript.h"
#include "hair/HeadbandScript.h"
#include "hair/SelHairPinScript.h"
#include "photo/ScreenShare.h"
#include "salon/DragDrop.h"
#include "salon/KitScript.h"
#include "salon/MainGameScript.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

using MG = MainGameScript;

// The handle is tested before the arrow, so an empty one counts as not shown.
bool shown(const Handle<GameObject>& h) {
    return h && h->activeInHierarchy();
}

// Callers take null to mean that there is no such object now.
template <class T>
T* live(Engine& e) {
    return e.findObjectOfType<T>();
}

}  // namespace

// The generator is seeded once, here. attach() does not seed it again, so a second life goes on
// with the sequence instead of repeating the first.
MonkeyPlayer::MonkeyPlayer(unsigned seed) : TouchPlayer(Release::AllDue, nullptr), rng_(seed) {}

// Drops what belonged to the previous engine: waiting touches and the drag with its handles. The
// frame, action and visit counts stay, so they cover the whole run. Clearing lastScreen_ makes the
// first screen of the new life count as a visit even if the last life ended on the same one.
void MonkeyPlayer::attach(Engine& engine) {
    engine_ = &engine;
    forgetTouches();
    drag_ = Drag{};
    stylingMoves_ = 0;
    lastScreen_.clear();
}

// The first match wins, so the order matters: popups are asked about before the scenes they can
// lie over. decide() and decideProgress() compare these exact words, and also look for the start
// "salon" and for "popup" anywhere, so a renamed screen must be changed there too.
std::string MonkeyPlayer::screen() const {
    if (!engine_) return "none";
    Engine& e = *engine_;
    if (live<ParentalGate>(e)) return "grown-ups' gate";
    if (live<PopupExitScript>(e)) return "quit popup";
    if (live<PopupSetScript>(e)) return "settings popup";
    if (live<PopupStoreExitScript>(e)) return "leave popup";
    if (MG* mg = live<MG>(e)) {
        if (ScreenShare* s = live<ScreenShare>(e); s && shown(s->popupCameraObject))
            return "photo popup";
        for (const Handle<GameObject>& p : mg->kitPopups) {
            auto* k = p ? p->getComponent<BaseKitPopupScript>() : nullptr;
            // Both tests are needed: a popup counts only if its script says it is open and its
            // object is active.
            if (!k || !k->bOpen || !p->activeInHierarchy()) continue;
            // The sides popup hangs off the hairpin popup, so it is looked for once that one is
            // known to be open, and it takes precedence.
            if (auto* pins = dynamic_cast<HairPinScript*>(k)) {
                GameObject* side = pins->SelHairPinObject.get();
                auto* s = side ? side->getComponent<SelHairPinScript>() : nullptr;
                return s && s->bOpen && side->activeInHierarchy() ? "hairpin sides popup"
                                                                  : "hairpin popup";
            }
            if (dynamic_cast<HeadbandScript*>(k)) return "headband popup";
            if (dynamic_cast<ColorScript*>(k)) return "colour popup";
        }
        // There is no default: any other group falls through to the scene tests below, and to
        // "loading" if none fits.
        switch (mg->gameGroup) {
            case MG::GAMEGROUP::STEP1:
                return "salon washing";
            case MG::GAMEGROUP::STEP2:
                return "salon styling";
            case MG::GAMEGROUP::STEP3:
                return "salon ending";
            case MG::GAMEGROUP::STEP4:
                return "salon result";
        }
    }
    if (live<MenuScript>(e)) return "menu";
    if (live<AlbumScript>(e)) return "album";
    if (auto* t = live<TitleManagerScript>(e))
        return shown(t->AdScrollView) ? "title promotions" : "title";
    if (live<Splash>(e)) return "splash";
    return "loading";
}

// A visit is counted when the screen changes, not per frame: title, settings popup, title gives
// the title two visits, with firstFrame kept from the first. The frame is counted even when there
// is no engine.
bool MonkeyPlayer::look() {
    ++frames_;
    if (!engine_) return false;
    if (std::string now = screen(); now != lastScreen_) {
        Visits& v = visited_[now];
        if (v.times++ == 0) v.firstFrame = frames_;
        lastScreen_ = now;
    }
    return true;
}

void MonkeyPlayer::decide() {
    const std::string where = screen();
    // Popups count as salon here because some open over it. Elsewhere the list just comes out
    // empty if no tool is live.
    const bool salon = where.rfind("salon", 0) == 0 || where.find("popup") != std::string::npos;
    std::vector<GameObject*> tools = salon ? liveTools() : std::vector<GameObject*>{};
    // Must not be called with an empty list, as roll() takes the remainder by its size; that is
    // why each branch using it tests tools first.
    auto pickTool = [&]() -> GameObject& { return *tools[size_t(roll(int(tools.size())))]; };
    TransitionScript* ts = live<TransitionScript>(*engine_);
    const bool changing = ts && (ts->bTransition || ts->TransitionMode == 1);

    // While the screen changes a child taps impatiently.
    if (changing && chance(30)) {
        burst(3 + roll(10));
        return;
    }
    // 45 decisions in 100 go to progress. The rest roll again below for a gesture of any kind.
    int r = roll(100);
    if (r < 45) {
        decideProgress(where);
        return;
    }
    // The limits are cumulative: a roll of 50 is past 47 and under 52, so it is the back key, with
    // 5 chances in 100. Without tools, rolls from 62 up match no tool branch and end in the random
    // tap at the bottom.
    r = roll(100);
    if (r < 18) {
        tapAt(randomPoint());
    } else if (r < 40) {
        std::vector<Button*> buttons = liveButtons();
        if (buttons.empty())
            tapAt(randomPoint());
        else
            tapAt(points().uiCentre(buttons[size_t(roll(int(buttons.size())))]->gameObject()));
    } else if (r < 47) {
        std::vector<Button*> buttons = liveButtons();
        doubleTap(
            buttons.empty() || chance(30)
                ? randomPoint()
                : points().uiCentre(buttons[size_t(roll(int(buttons.size())))]->gameObject()));
    } else if (r < 52) {
        backKey();
    } else if (r < 56) {
        burst(4 + roll(8));
    } else if (r < 62) {
        idle(5 + roll(60));
    } else if (!tools.empty() && r < 72) {
        tapAt(points().uiCentre(pickTool()));
    } else if (!tools.empty() && r < 82) {
        startDrag(pickTool(), Drag::Goal::Point);
    } else if (!tools.empty() && r < 94) {
        startDrag(pickTool(), Drag::Goal::Hair, roll(3));
    } else if (!tools.empty()) {
        startDrag(pickTool(), chance(50) ? Drag::Goal::Hair : Drag::Goal::Point, roll(3));
        // Set after startDrag(), which replaces drag_ and would wipe it. The key goes down on
        // frame 4 to 33 of the drag, or not at all if the drag ends sooner.
        drag_.backAt = 4 + roll(30);
    } else {
        tapAt(randomPoint());
    }
}

// Exact names come before the general "popup" test, which is left with the hairpin, headband and
// colour popups.
void MonkeyPlayer::decideProgress(const std::string& where) {
    if (where == "grown-ups' gate") {
        // Mostly the child gives up; now and then a grown-up answers.
        ParentalGate* gate = live<ParentalGate>(*engine_);
        // A quarter of the turns give the right answer; the others split evenly between closing
        // the gate and a random digit.
        if (gate && chance(25)) {
            // The sum is typed digit by digit: 7 and 8 make 15, so 1 is tapped, then 5, then OK.
            for (char d : std::to_string(gate->first() + gate->second()))
                tapButton("pressDigit", d - '0');
            tapButton("pressOk");
        } else if (chance(50)) {
            tapButton("pressClose");
        } else {
            tapButton("pressDigit", roll(10));
        }
    } else if (where == "quit popup") {
        // Now and then the child does quit: the run starts again at the splash.
        tapButton(chance(15) ? "onConfirm" : "onCancel");
    } else if (where == "leave popup") {
        tapButton(chance(20) ? "onConfirm" : "onCancel");
    } else if (where == "settings popup") {
        tapButton("btnExit");
    } else if (where == "title promotions") {
        if (chance(50))
            tapButton("OnAdScroll");
        else
            tapButton("NextScene");
    } else if (where == "title") {
        tapButton(chance(10) ? "OpenAlbum" : "NextScene");
    } else if (where == "album") {
        // Pages turned back and forth, the gate met now and then, and home at last.
        static const char* const kAlbumButtons[] = {"OnNext",   "OnNext",   "OnPrev",
                                                    "OnDelete", "OnViewer", "OnHome"};
        // OnNext stands twice in the six, so it is picked twice as often as each other button.
        tapButton(kAlbumButtons[roll(6)]);
    } else if (where == "menu") {
        if (chance(40))
            tapButton("selectStage", roll(5));
        else
            tapButton("StartGame");
    } else if (where == "photo popup") {
        tapButton("CameraButton", 1 + roll(3));
    } else if (where.find("popup") != std::string::npos) {
        // Items run from 0 to 3 in the sides popup and from 0 to 5 in the others. One turn in five
        // goes to the salon's own progress with the popup still open.
        int item = where == "hairpin sides popup" ? roll(4) : roll(6);
        if (chance(80))
            tapButton("selectItem", item);
        else
            decideSalonProgress();
    } else if (where.rfind("salon", 0) == 0) {
        decideSalonProgress();
    } else {
        idle(10);
    }
}

void MonkeyPlayer::decideSalonProgress() {
    MG* mg = live<MG>(*engine_);
    if (!mg) return;
    // Nothing is started while the salon is RUNNING; the player just waits.
    if (mg->mainGameState == MG::MAINGAMESTATE::RUNNING) {
        idle(5);
        return;
    }
    switch (mg->gameGroup) {
        case MG::GAMEGROUP::STEP1: {
            // The washing tool whose turn it is scrubs the spots; when all is washed, Next.
            GameObject* due = nullptr;
            for (GameObject* t : liveTools())
                if (auto* d = t->getComponent<DragDrop>(); d && d->DragEnable) {
                    // The state number is also the tool's child index on the first table: in state
                    // 2 the tool due is child 2. Only 1 to 3 count, and the child count is checked
                    // before getChild().
                    int st = int(mg->gameState);
                    Transform* table = mg->KitObjects.empty() || !mg->KitObjects[0]
                                           ? nullptr
                                           : &mg->KitObjects[0]->transform();
                    if (table && st >= 1 && st <= 3 && st < table->childCount() &&
                        &table->getChild(st)->gameObject() == t)
                        due = t;
                }
            // When the step is already done there is no spot left, so the Next button is tried,
            // and without one the player waits.
            if (due && unfinishedSpot())
                startDrag(*due, Drag::Goal::Scrub);
            else if (!tapButton("OnKitNextButton"))
                idle(10);
            return;
        }
        case MG::GAMEGROUP::STEP2: {
            ++stylingMoves_;
            // The first 20 calls never try Next, so some styling is done first. After that 15 in
            // 100 do, and if there is no such button the turn falls through to a styling gesture.
            if (stylingMoves_ > 20 && chance(15) && tapButton("OnKitNextButton")) return;
            std::vector<GameObject*> tools = liveTools();
            if (tools.empty()) {
                idle(10);
                return;
            }
            GameObject& t = *tools[size_t(roll(int(tools.size())))];
            if (chance(30))
                tapAt(points().uiCentre(t));
            else
                startDrag(t, Drag::Goal::Hair, roll(3));
            return;
        }
        case MG::GAMEGROUP::STEP3:
            if (!tapButton("btnEnding")) idle(10);
            return;
        case MG::GAMEGROUP::STEP4:
            if (chance(60))
                tapButton("CameraButton", roll(4));
            else
                tapButton("OnHomeBtn");
            return;
    }
}

// --- gestures ----------------------------------------------------------------------------

void MonkeyPlayer::note(const std::string& what, Vec2 p) const {
    // Leaves before the text is built, which would search the scene again through screen().
    if (!log::verbose()) return;
    log::info("monkey: frame " + std::to_string(frames_) + " " + what + " at " +
              std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " on " + screen());
}

// A negative hold, the default, means a random one of 1 to 6.
void MonkeyPlayer::tapAt(Vec2 p, int hold) {
    ++actions_;
    note("tap", p);
    // After taps already waiting, the finger lifts for a moment first.
    send({InputEvent::PointerDown, p}, queued() ? 3 + roll(5) : 0);
    send({InputEvent::PointerUp, p}, hold >= 0 ? hold : 1 + roll(6));
    idle(roll(20));
}

// The second press comes 2 to 5 after the first, at the same point, and the whole counts as one
// action.
void MonkeyPlayer::doubleTap(Vec2 p) {
    ++actions_;
    note("double tap", p);
    send({InputEvent::PointerDown, p}, 0);
    send({InputEvent::PointerUp, p}, 1 + roll(2));
    send({InputEvent::PointerDown, p}, 1 + roll(3));
    send({InputEvent::PointerUp, p}, 1 + roll(2));
    idle(roll(20));
}

void MonkeyPlayer::burst(int taps) {
    ++actions_;
    note("burst of " + std::to_string(taps) + " taps", {});
    // Buttons and their places are read once, before the taps are queued. Later taps still go to
    // where a button was, even if the screen has changed by then.
    std::vector<Button*> buttons = liveButtons();
    ScreenPoints sp = points();
    for (int i = 0; i < taps; ++i) {
        Vec2 p = buttons.empty() || chance(50)
                     ? randomPoint()
                     : sp.uiCentre(buttons[size_t(roll(int(buttons.size())))]->gameObject());
        send({InputEvent::PointerDown, p}, i == 0 ? 0 : 1 + roll(3));
        send({InputEvent::PointerUp, p}, 1 + roll(2));
    }
}

void MonkeyPlayer::backKey(int delay) {
    ++actions_;
    note("back key", {});
    InputEvent k{InputEvent::KeyDown, {}};
    k.key = Key::Back;
    send(k, delay);
    idle(roll(30));
}

// Only presses the finger down and fills drag_. From here dragging() is true, and continueDrag()
// moves and lifts the finger.
void MonkeyPlayer::startDrag(GameObject& tool, Drag::Goal goal, int zone) {
    ++actions_;
    ScreenPoints sp = points();
    drag_ = Drag{};
    drag_.goal = goal;
    // Held by handle because the tool may be destroyed during the drag; continueDrag() checks it
    // each frame.
    drag_.tool = Handle<GameObject>(&tool);
    if (auto* kit = tool.getComponentInChildren<KitScript>())
        drag_.sensor = Handle<GameObject>(&kit->gameObject());
    drag_.pointer = sp.uiCentre(tool);
    drag_.target = randomPoint();
    drag_.zone = zone;
    // Between 1.5% and 6.45% of the screen height per frame: 15 to 64.5 on a screen 1000 high.
    drag_.speed = sp.screenSize().y * (0.015f + 0.05f * float(roll(100)) / 100.0f);
    drag_.hold = roll(8);
    drag_.maxFrames = goal == Drag::Goal::Scrub ? 400 : 60 + roll(120);
    drag_.active = true;
    // In the order of Drag::Goal, whose value is the index.
    static const char* kGoals[] = {"a random place", "the hair", "the foam spots"};
    note("drag of " + tool.name + " to " + kGoals[int(goal)], drag_.pointer);
    send({InputEvent::PointerDown, drag_.pointer}, 0);
}

// Plays one frame of the drag. Each way out that ends it goes through release, so the finger is
// lifted where it last was and drag_ is no longer active.
void MonkeyPlayer::continueDrag(std::vector<InputEvent>& events) {
    ScreenPoints sp = points();
    auto release = [&] {
        events.push_back({InputEvent::PointerUp, drag_.pointer});
        drag_.active = false;
        idle(roll(30));
    };
    ++drag_.frames;
    // frames is at least 1 here, so the default backAt of -1 never matches. The drag goes on after
    // the key.
    if (drag_.frames == drag_.backAt) {
        note("back key during the drag", drag_.pointer);
        InputEvent k{InputEvent::KeyDown, {}};
        k.key = Key::Back;
        events.push_back(k);
    }
    GameObject* tool = drag_.tool.get();
    if (!tool || drag_.frames > drag_.maxFrames) {
        release();
        return;
    }
    // Where the sensor is now, relative to the finger.
    Vec2 sensor = drag_.pointer;
    if (GameObject* s = drag_.sensor.get()) sensor = sp.colliderCentre(*s);
    // The game looks at the tool's sensor, not the finger, so the goal is shifted by the gap
    // between them. With the finger at 100,120 and the sensor at 100,80 the offset is 0,-40; to
    // bring the sensor to 300,200 the finger must go to 300,240.
    Vec2 offset{sensor.x - drag_.pointer.x, sensor.y - drag_.pointer.y};
    Vec2 goal = drag_.target;
    bool aimSensor = false;
    if (drag_.frames <= 2) {
        goal = {drag_.pointer.x, drag_.pointer.y + drag_.speed};  // past the drag threshold
    } else if (drag_.goal == Drag::Goal::Hair) {
        // A zone without a piece falls back to zone 0. If that has none either, the goal stays the
        // random point from startDrag().
        GameObject* piece = zonePiece(drag_.zone);
        if (!piece) piece = zonePiece(0);
        if (piece) {
            goal = sp.colliderCentre(*piece);
            aimSensor = true;
        }
    } else if (drag_.goal == Drag::Goal::Scrub) {
        // Looked up anew each frame, so the tool moves on to the next spot once one is washed, and
        // lets go when none is left.
        GameObject* spot = unfinishedSpot();
        if (!spot) {
            release();
            return;
        }
        Vec2 c = sp.colliderCentre(*spot);
        // The goal circles the spot, 0.6 radians a frame or about ten and a half frames a turn,
        // which keeps the tool moving over it.
        float a = float(drag_.frames) * 0.6f;
        float rad = sp.screenSize().y * 0.02f;
        goal = {c.x + std::cos(a) * rad, c.y + std::sin(a) * rad};
        aimSensor = true;
    }
    if (aimSensor) goal = {goal.x - offset.x, goal.y - offset.y};
    // Clamped after the shift, which can push the goal off the screen. The finger then comes to
    // rest at the edge and can still arrive.
    goal = clampToScreen(goal);
    // Scrubbing never arrives, as its goal keeps circling. The first two frames are left out
    // because their goal is only the starting nudge.
    if (drag_.goal != Drag::Goal::Scrub && drag_.frames > 2 &&
        distance(drag_.pointer, goal) < 1.0f) {
        // A hold of 0 lets go at once; a hold of 3 rests three frames and lets go on the fourth.
        if (drag_.hold-- <= 0) {
            release();
            return;
        }
    }
    drag_.pointer = stepTowards(drag_.pointer, goal, drag_.speed);
    events.push_back({InputEvent::PointerMove, drag_.pointer});
}

// --- what is on the screen ---------------------------------------------------------------

std::vector<Button*> MonkeyPlayer::liveButtons() const {
    std::vector<Button*> out;
    engine_->forEachLiveObject([&](GameObject* o) {
        // Objects waiting to be destroyed are skipped, so no gesture is aimed at something about
        // to vanish.
        if (!o->activeInHierarchy() || o->isDestroyPending()) return;
        auto* b = o->getComponent<Button>();
        if (b && b->enabled() && b->isInteractable()) out.push_back(b);
    });
    return out;
}

Button* MonkeyPlayer::buttonFor(const std::string& method, int arg,
                                const std::function<bool(GameObject&)>& targetOk) const {
    for (Button* b : liveButtons())
        if (calls(*b, method, arg, targetOk)) return b;
    return nullptr;
}

// True means that a tap was queued, not that the button has reacted. Callers use false to try
// something else.
bool MonkeyPlayer::tapButton(const std::string& method, int arg,
                             const std::function<bool(GameObject&)>& targetOk) {
    Button* b = buttonFor(method, arg, targetOk);
    if (!b) {
        idle(5);
        return false;
    }
    tapAt(points().uiCentre(b->gameObject()));
    return true;
}

// Tools with DragEnable off are listed too, so they also get touched; the washing step tests that
// flag itself.
std::vector<GameObject*> MonkeyPlayer::liveTools() const {
    std::vector<GameObject*> out;
    engine_->forEachLiveObject([&](GameObject* o) {
        if (!o->activeInHierarchy() || o->isDestroyPending()) return;
        if (o->getComponent<DragDrop>()) out.push_back(o);
    });
    return out;
}

GameObject* MonkeyPlayer::zonePiece(int zone) const {
    MG* mg = live<MG>(*engine_);
    return mg ? hairPiece(*mg, zone) : nullptr;
}

GameObject* MonkeyPlayer::unfinishedSpot() const {
    MG* mg = live<MG>(*engine_);
    if (!mg) return nullptr;
    // States 1 to 3 map to entries 0 to 2 of Kit1Success. The range is checked before the cast,
    // where state 0 would turn -1 into a huge index.
    int idx = int(mg->gameState) - 1;
    if (idx < 0 || idx > 2 || mg->Kit1Success[size_t(idx)]) return nullptr;
    return unwashedSpot(*mg);
}

Vec2 MonkeyPlayer::randomPoint() {
    Vec2 s = engine_->input().screenSize;
    // Braces evaluate left to right, so x takes the first roll and y the second. The screen must
    // be at least one pixel each way.
    return {float(roll(int(s.x))), float(roll(int(s.y)))};
}

Vec2 MonkeyPlayer::clampToScreen(Vec2 p) const {
    Vec2 s = engine_->input().screenSize;
    // The last valid pixel is the size less one: 1079 on a width of 1080, the same range
    // randomPoint() draws from.
    return {std::clamp(p.x, 0.0f, s.x - 1), std::clamp(p.y, 0.0f, s.y - 1)};
}

}  // namespace quorvel
