/*
 * Runs a salon visit from the washing table through the styling table to the ending. Awake builds
 * the customer's hair and look, init starts the washing group, OnKitNextButton moves from group to
 * group and btnEnding shows the result. gameGroup picks the kit table and gameState the washing
 * tool that is due, so both have to be set before the helpers that look up a table or a tool.
 * mainGameState is the lock that DragDrop takes for a tool's turn; the code here only reads it,
 * and together with isPopup and isPause it decides whether input is refused.
 */
#include "salon/MainGameScript.h"

#include "character/CustomerReaction.h"
#include "character/EquipVisualComponent.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "framework/ConfirmPopup.h"
#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "framework/UtilsScript.h"
#include "hair/BaseKitPopupScript.h"
#include "hair/ColorScript.h"
#include "hair/HairMainScript.h"
#include "hair/StageGrades.h"
#include "salon/DragDrop.h"
#include "salon/KitTableScript.h"
#include "salon/KitTool.h"
#include "salon/ShampooPosScript.h"

#include <cstdio>

namespace quorvel {

namespace {
using GG = MainGameScript::GAMEGROUP;
using GS = MainGameScript::GAMESTATE;
using MGS = MainGameScript::MAINGAMESTATE;

void setActive(const Handle<GameObject>& g, bool on) {
    if (g) g->setActive(on);
}

void playEffect(const std::string& clip) {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play(clip, true, false, 0, nullptr, 1);
}

void playMusic(const std::string& clip) {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play(clip, false, false, 0, nullptr, 1);
}

void playState(GameObject* g, const std::string& state) {
    if (!g) return;
    if (auto* a = g->getComponent<Animator>()) a->play(state, -1, 0);
}

}  // namespace

GameObject* MainGameScript::hairObject() const {
    return curHairObject.get();
}

bool MainGameScript::isTool(const GameObject& handler) const {
    return handler.getComponent<DragDrop>() != nullptr;
}

void MainGameScript::Awake() {
    GameManager* gm = GameManager::Instance();
    // Without a GameManager the scene still runs, as stage 0.
    int stage = gm ? gm->GameStage : 0;

    GameObject* mainObject = find("MainObject");
    // Each customer wears her own style: the template at her stage, or the first one when the
    // scene gives only one (or none for her).
    const size_t style =
        styleObjects.size() > 1 && stage >= 0 && size_t(stage) < styleObjects.size() ? size_t(stage)
                                                                                     : 0;
    // The size is tested again because an empty list also ends up with style 0; then there is no
    // hair object, and the later code checks for that.
    if (style < styleObjects.size() && styleObjects[style])
        curHairObject = instantiate(styleObjects[style], {0, 0.22f, 0}, 0,
                                    mainObject ? &mainObject->transform() : nullptr);
    if (curHairObject) {
        for (auto& child : curHairObject->children())
            if (child->name == "Shampoo") {
                ShampooPos = child.get();
                break;
            }
        if (auto* hms = curHairObject->getComponent<HairMainScript>();
            hms && gm && stage >= 0 && stage < int(gm->firstColor.size()))
            for (const Handle<GameObject>& zone : hms->HairObjects)
                if (zone)
                    if (auto* hm = zone->getComponent<HairManagerScript>())
                        hm->changeColor(gm->firstColor[stage]);
    }
    if (DyeSample) DyeSample->gameObject().setActive(false);
    if (gm) gm->colorGroupidx = 0;
    if (ColorObject) ColorObject->Init();
    if (pela) {
        char skin[32];
        // Stages count from 0 and skins from 1, so stage 2 wears "character03". The 0 is fixed
        // text, not padding.
        std::snprintf(skin, sizeof skin, "character0%d", stage + 1);
        pela->setSkin(skin);
    }
}

// Group and state are set before the calls below: OnOpeningEnd picks the table by gameGroup, and
// startShake finds the due tool by gameState.
void MainGameScript::init() {
    setActive(ScissorsObject, false);
    Kit1Success.fill(false);
    gameGroup = GG::STEP1;
    gameState = GS::SHAMPOO;
    if (curHairObject)
        if (auto* hms = curHairObject->getComponent<HairMainScript>()) hms->posOnOff(true);
    OnOpeningEnd();
    startShake(0);
    playMusic("ingame");
}

void MainGameScript::OnOpeningEnd() {
    setActive(readyKitObject, false);
    // The group's number doubles as the index of its table in KitObjects.
    int g = static_cast<int>(gameGroup);
    if (g >= 0 && g < int(KitObjects.size())) setActive(KitObjects[g], true);
    // Comes after the table is switched on, so that its tools record their homes on the table now
    // in use.
    curKitInitorg_pos();

    GameManager* gm = GameManager::Instance();
    std::array<int, 3> grades{};
    // When no grades are found for the stage, the zones are left as they are.
    if (gm && StageGrades::of(gm->GameStage, grades)) {
        using K = HairManagerScript::HAIRKIND;
        // NORMAL makes initHairSetting pick the grade only, without a call to changeHair.
        initHairSetting(K::FRONT, grades[0], HairManagerScript::HAIRSTATE::NORMAL);
        initHairSetting(K::MIDDLE, grades[1], HairManagerScript::HAIRSTATE::NORMAL);
        initHairSetting(K::BACK, grades[2], HairManagerScript::HAIRSTATE::NORMAL);
    }
    if (curHairObject)
        if (auto* hms = curHairObject->getComponent<HairMainScript>())
            hms->changeHairState(HairMainScript::HAIRSTATE::NORMAL);
    if (pela) pela->setAnimation("ingame_idle", true);
}

void MainGameScript::Update() {
    World* e = World::current();
    // The back key uses up the frame, so the shake timer does not advance in it.
    if (e && e->input().backKeyDown()) {
        onBackButton();
        return;
    }
    if (!bShaking) return;
    ShakeTime += e ? e->deltaTime() : 0;
    // The due tool alternates between shaking for ShakeEndTime and resting for one second. Both
    // changes pass -1, which plays the animation but leaves bShaking set, so the cycle goes on
    // until stopShake(0).
    if (bDelay) {
        if (ShakeTime > 1.0f) {
            ShakeTime = 0;
            bDelay = false;
            startShake(-1);
        }
    } else if (ShakeTime > ShakeEndTime) {
        ShakeTime = 0;
        bDelay = true;
        stopShake(-1);
    }
}

GameObject* MainGameScript::dueWashingTool() const {
    if (KitObjects.empty() || !KitObjects[0]) return nullptr;
    auto* table = KitObjects[0]->getComponent<KitTableScript>();
    // State n stands for entry n - 1 of the table's list, so state 2 gives entry 1. State 0 and
    // states beyond the list give null, meaning that no tool is due.
    int i = static_cast<int>(gameState) - 1;
    if (!table || i < 0 || i >= int(table->kitObjects.size())) return nullptr;
    return table->kitObjects[i].get();
}

bool MainGameScript::isOutOfTurn(const GameObject& tool) const {
    if (gameGroup != GG::STEP1 || KitObjects.empty() || !KitObjects[0]) return false;
    auto* table = KitObjects[0]->getComponent<KitTableScript>();
    if (!table) return false;
    bool washingTool = std::any_of(table->kitObjects.begin(), table->kitObjects.end(),
                                   [&](const Handle<GameObject>& h) { return h.get() == &tool; });
    // When no tool is due, dueWashingTool gives null and every listed tool counts as out of turn.
    return washingTool && dueWashingTool() != &tool;
}

// Called by DragDrop when a washing tool that cannot be dragged is tapped out of turn. The refused
// tool wiggles first, then the one to use instead is pointed out.
void MainGameScript::notYet(KitTool& refused) {
    refused.notYet();
    bool washing = gameState == GS::SHAMPOO || gameState == GS::SHOWER || gameState == GS::DRYER;
    if (gameGroup == GG::STEP1 && washing) {
        startShake(0);  // the due tool's shake starts over, so it moves now
        return;
    }
    // A tool that waits for another (the comb for a colour): that one is what to use first.
    if (GameObject* first = refused.waitsFor(); first && first->getComponent<KitTool>())
        startCoroutine(shakeOnce(Handle<GameObject>(first)), "shakeOnce");
}

// The tool is passed as a handle by value, so the routine keeps its own copy and can check after
// the wait whether the tool still exists.
Routine MainGameScript::shakeOnce(Handle<GameObject> tool) {
    if (auto* t = tool ? tool->getComponent<KitTool>() : nullptr) t->setPlayAni("shake", -1, 1);
    co_await WaitSeconds{1.2f};
    if (auto* t = tool ? tool->getComponent<KitTool>() : nullptr) t->setPlayAni("init", -1, 1);
}

// 0 starts the whole cycle anew with a fresh timer; any other value only replays the shake within
// the running cycle.
void MainGameScript::startShake(int val) {
    if (val == 0) {
        bDelay = false;
        bShaking = true;
        ShakeTime = 0;
    }
    if (GameObject* tool = dueWashingTool())
        if (auto* bo = tool->getComponent<KitTool>()) bo->setPlayAni("shake", -1, 1);
}

// The tool reset to "init" is the one due at this moment, so call this before gameState moves on;
// afterwards it would reach the next tool and leave the old one shaking. As in startShake, only 0
// changes the cycle itself.
void MainGameScript::stopShake(int val) {
    if (val == 0) bShaking = false;
    if (GameObject* tool = dueWashingTool())
        if (auto* bo = tool->getComponent<KitTool>()) bo->setPlayAni("init", -1, 1);
}

void MainGameScript::checkKit1success(int idx) {
    // One unfinished spot is enough to hold back the success. Without a ShampooPos object there is
    // nothing to wait for, and the step counts as done at once.
    if (ShampooPos) {
        for (auto& child : ShampooPos->children())
            if (auto* spot = child->getComponent<ShampooPosScript>(); spot && !spot->bSuccess)
                return;
    }
    // An index outside Kit1Success is dropped before anything is marked, shown or played.
    if (idx < 0 || idx >= int(Kit1Success.size())) return;
    Kit1Success[idx] = true;
    if (idx < int(checkObject.size())) setActive(checkObject[idx], true);
    playEffect("stepdone");
}

// Clears points and success of the spots, so that checkKit1success holds back again until they are
// all scrubbed anew.
void MainGameScript::initShampooPos() {
    if (!ShampooPos) return;
    for (auto& child : ShampooPos->children())
        if (auto* spot = child->getComponent<ShampooPosScript>()) {
            spot->HP = 0;
            spot->bSuccess = false;
        }
}

void MainGameScript::switchDragDrop(int kitGroupNum, int idx, bool onoff) {
    if (kitGroupNum < 0 || kitGroupNum >= int(KitObjects.size()) || !KitObjects[kitGroupNum])
        return;
    // Tools are counted from the table's second child: idx 0 is child 1. A drag moves its tool to
    // the end of the children until the flight home puts it back, so the index fits only while no
    // tool is out.
    Transform& table = KitObjects[kitGroupNum]->transform();
    // Turns away a negative idx as well as one past the last child.
    if (idx + 1 < 1 || idx + 1 >= table.childCount()) return;
    if (auto* dd = table.getChild(idx + 1)->getComponent<DragDrop>()) dd->DragEnable = onoff;
}

void MainGameScript::washingTurn(int tool, GAMESTATE state) {
    switchDragDrop(0, tool, true);
    // The state has to change before startShake, which looks up the tool to shake by gameState.
    gameState = state;
    startShake(0);
}

void MainGameScript::showBtnNext(bool val) {
    (void)val;  // the dryer asks for it once; it is always shown
    setActive(BtnKitNext, true);
}

void MainGameScript::tableInitorg_pos(int idx) {
    if (idx < 0 || idx >= int(KitObjects.size()) || !KitObjects[idx]) return;
    Transform& table = KitObjects[idx]->transform();
    // Skips child 0, as switchDragDrop does. A tool in the middle of its turn keeps its place on
    // the table, because DragDrop::initorg_pos does not take the held position as home.
    for (int i = 1; i < table.childCount(); ++i)
        if (auto* dd = table.getChild(i)->getComponent<DragDrop>()) dd->initorg_pos();
}

void MainGameScript::curKitInitorg_pos() {
    // KitTableScript calls this when a table has slid in. The ending group has no tools to place.
    if (gameGroup == GG::STEP3) return;
    tableInitorg_pos(static_cast<int>(gameGroup));
}

void MainGameScript::kitInitorg_pos(int idx) {
    tableInitorg_pos(idx);
}

void MainGameScript::changeMat(int kind) {
    if (curHairObject)
        if (auto* hms = curHairObject->getComponent<HairMainScript>()) hms->changeMat(kind);
}

void MainGameScript::initHairSetting(HairManagerScript::HAIRKIND Kind, int Grade,
                                     HairManagerScript::HAIRSTATE Style) {
    if (!curHairObject) return;
    auto* hms = curHairObject->getComponent<HairMainScript>();
    if (!hms) return;
    // Goes through all zones without stopping at the first match, so several zones of one kind get
    // the same grade.
    for (const Handle<GameObject>& zone : hms->HairObjects) {
        auto* hm = zone ? zone->getComponent<HairManagerScript>() : nullptr;
        if (!hm || hm->HairKind != Kind) continue;
        hm->selectGrade(Grade);
        if (Style != HairManagerScript::HAIRSTATE::NORMAL) hm->changeHair(Style);
    }
}

void MainGameScript::cameraButtons(bool bShow) {
    for (const Handle<GameObject>& b : resultButtons)
        setActive(b, bShow);
}

bool MainGameScript::isObjectInteractive() {
    // Despite the name, true means that the input is taken: by a popup, a pause, something under
    // the pointer or a tool in its turn.
    return isPopup || isPause || EventSystem::isPointerOverGameObject() ||
           mainGameState == MGS::RUNNING;
}

bool MainGameScript::isCanvasInteractive() {
    // Here too true means blocked, but the pointer test is left out.
    return isPopup || isPause || mainGameState == MGS::RUNNING;
}

static BaseKitPopupScript* popupAt(const std::vector<Handle<GameObject>>& popups, int idx) {
    // A bad index, an empty slot and an object without the script all give null, which the callers
    // treat as a closed popup.
    if (idx < 0 || idx >= int(popups.size()) || !popups[idx]) return nullptr;
    return popups[idx]->getComponent<BaseKitPopupScript>();
}

bool MainGameScript::isKitPopupOpen(int idx) {
    BaseKitPopupScript* p = popupAt(kitPopups, idx);
    return p && p->bOpen;
}

void MainGameScript::openKitPopup(int idx) {
    if (BaseKitPopupScript* p = popupAt(kitPopups, idx)) p->playAni("open");
}

void MainGameScript::closeKitPopup(int idx) {
    if (BaseKitPopupScript* p = popupAt(kitPopups, idx)) p->playAni("close");
}

// Leaves at most the popup idx open. One that is already open is not touched, so its opening does
// not play again; -1 matches no popup and closes them all, as DragDrop does when a drag begins.
void MainGameScript::kitPopupOpen(int idx) {
    for (int i = 0; i < int(kitPopups.size()); ++i) {
        bool open = isKitPopupOpen(i);
        if (i == idx && !open)
            openKitPopup(i);
        else if (i != idx && open)
            closeKitPopup(i);
    }
}

void MainGameScript::onBackButton() {
    // Keeps a second press from opening the exit popup again while the game is paused.
    if (isPause) return;
    playEffect("snd03");
    isPause = true;
    if (World* e = World::current()) e->setTimeScale(0);
    // A tool's loop (water, air) holds still while the game does.
    if (SoundManager* sm = SoundManager::Instance(); sm && sm->effectSource)
        sm->effectSource->pause();
    if (GameManager* gm = GameManager::Instance())
        gm->PopupKind = GameManager::POPUPSTATE::POPUPEXIT;
    if (popupStoreExit)
        if (auto* p = popupStoreExit->getComponent<ConfirmPopup>()) {
            // The popup keeps the callback, so it captures a handle instead of a bare pointer: if
            // this script is gone when the answer comes, nothing is called.
            Handle<MainGameScript> self(this);
            p->SetCallback([self](int reval) {
                if (self) self->callbackPopup(reval);
            });
        }
    setActive(popupStoreExit, true);
}

void MainGameScript::OnHomeBtn() {
    if (isPause) return;
    playEffect("snd03");
    onBackButton();
}

// The answer makes no difference here: either one ends the pause and lets the held sound loop go
// on.
void MainGameScript::callbackPopup(int reval) {
    (void)reval;
    isPause = false;
    if (SoundManager* sm = SoundManager::Instance(); sm && sm->effectSource)
        sm->effectSource->unPause();
}

void MainGameScript::OnKitNextButton() {
    // Refused while a tool is out, since its table would change under it, and once the ending has
    // been reached.
    if (mainGameState == MGS::RUNNING || gameGroup >= GG::STEP3) return;
    playEffect("snd03");
    GG from = gameGroup;
    Handle<GameObject> oldTable =
        static_cast<int>(from) < int(KitObjects.size()) ? KitObjects[int(from)] : nullptr;
    // The group moves on before the slide, so that when the new table arrives, curKitInitorg_pos
    // places the tools of that table and not of the old one.
    gameGroup = static_cast<GG>(static_cast<int>(from) + 1);

    if (from == GG::STEP1) {
        if (chairObjects.size() > 0) setActive(chairObjects[0], false);
        if (chairObjects.size() > 1) setActive(chairObjects[1], true);
        // The old table stays active while it slides out; KitTableScript::TableMoveEnd hides it
        // when the slide has ended.
        playState(oldTable.get(), "centerleft");
        if (KitObjects.size() > 1 && KitObjects[1]) {
            // The new table is switched on before its slide is played.
            KitObjects[1]->setActive(true);
            playState(KitObjects[1].get(), "rightcenter");
        }
        return;
    }
    // From the styling group straight into the ending: no slide.
    setActive(BtnKitPrev, false);
    setActive(BtnKitNext, false);
    // Closes any kit popup still open, before the styling table goes away.
    kitPopupOpen(-1);
    if (KitObjects.size() > 1 && KitObjects[1]) {
        Transform& t = KitObjects[1]->transform();
        for (int i = 0; i < 2 && i < t.childCount(); ++i)
            t.getChild(i)->gameObject().setActive(false);
    }
    setActive(TouchEffect, true);
    if (KitObjects.size() > 1) setActive(KitObjects[1], false);
    if (chairObjects.size() > 1) setActive(chairObjects[1], false);
    setActive(EndingBGObject, true);
    setActive(PropsObject, false);
    if (BGObject) UtilsScript::ChangeImage(BGObject.get(), "MainGame/BG/End_BG");
    playMusic("ending");
}

void MainGameScript::btnEnding() {
    // STEP4 lies beyond the groups that OnKitNextButton accepts, so the visit cannot be moved on
    // from here.
    gameGroup = GG::STEP4;
    setActive(TouchEffect, false);
    setActive(ResultBtnObject, true);
    if (pela) pela->setAnimation("ingame_end", true);
    customerReacts("mirror");
    if (EndingEffect) {
        EndingEffect->setActive(true);
        if (auto* fig = EndingEffect->getComponent<EquipVisualComponent>())
            fig->setAnimation("end", true);
    }
    playEffect("snd12");
}

void MainGameScript::customerReacts(const std::string& reaction) {
    // Without a customer figure, or with one that has no CustomerReaction, the request is quietly
    // dropped.
    GameObject* figure = pela ? &pela->gameObject() : nullptr;
    if (auto* r = figure ? figure->getComponent<CustomerReaction>() : nullptr) r->react(reaction);
}

void MainGameScript::washReaction() {
    // Outside the washing group gameState may still hold its last washing value, so the group is
    // checked first.
    if (gameGroup != GG::STEP1) return;
    switch (gameState) {
        case GS::SHAMPOO:
            customerReacts("relax");
            break;
        case GS::SHOWER:
            customerReacts("giggle");
            break;
        case GS::DRYER:
            customerReacts("squint");
            break;
        default:
            break;
    }
}

void MainGameScript::TransitionOpenCallback() {
    // While isPause is set, DragDrop::isBusy turns away taps and new drags and the back button
    // does nothing; clearing it lets them answer again.
    isPause = false;
}

void MainGameScript::TransitionCloseCallback() {
    BaseManagerScript::TransitionCloseCallback();
}

}  // namespace quorvel
