/*
 * Gives the salon's tools their shared behaviour: taps with popups and sounds, actions on a piece
 * of hair, and washing with particles and a looping sound. Start finds the manager and the canvas
 * by name and then calls init; the methods that use these handles check them for null. An action
 * opens with beginAction, which remembers the piece and hides CrashObject, and may go on as a
 * slide run by the ObjectMove coroutine. It closes in AniEnd, which removes the current effect,
 * shows CrashObject again and sends the tool back to its place.
 */
#include "tools/BaseObjectScript.h"

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "framework/SoundManager.h"
#include "framework/UtilsScript.h"
#include "hair/HairManagerScript.h"
#include "hair/HairScript.h"
#include "salon/DragDrop.h"
#include "salon/MainGameScript.h"

#include <cmath>

namespace quorvel {

// With TapClosesPopups set, a tool that has no popup of its own still calls kitPopupOpen and
// passes its negative OpensPopup. The sound does not depend on the manager.
void BaseObjectScript::touchEvent() {
    if (MainGameScript* m = bms.get(); m && (OpensPopup >= 0 || TapClosesPopups))
        m->kitPopupOpen(OpensPopup);
    if (!TapSound.empty()) playOnce(TapSound);
}

GameObject* BaseObjectScript::contactPoint() const {
    return CrashObject.get();
}

GameObject* BaseObjectScript::waitsFor() const {
    return WaitsFor.get();
}

// The handles and PixelsPerUnit are filled before init runs, because init reads the manager.
void BaseObjectScript::Start() {
    if (GameObject* manager = find("MainGameManager"))
        bms = Handle<MainGameScript>(manager->getComponent<MainGameScript>());
    if (GameObject* canvasObject = find("MainCanvas")) {
        mainCanvas = Handle<Canvas>(canvasObject->getComponent<Canvas>());
        if (auto* scaler = canvasObject->getComponent<CanvasScaler>())
            PixelsPerUnit = scaler->referencePixelsPerUnit;
    }
    init();
}

// Turns dragging on for a tool that lies anywhere below the second kit table, found by walking up
// its parents. In all other cases, popup tools included, DragEnable keeps its present value.
void BaseObjectScript::init() {
    MainGameScript* m = bms.get();
    if (OpensPopup >= 0 || !m || m->KitObjects.size() < 2 || !m->KitObjects[1]) return;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (&t->gameObject() == m->KitObjects[1].get()) return changeDragOpt(true);
}

// Returns the manager only if the given step has succeeded, so a caller can use the result both as
// the answer and for its next calls. The step indexes Kit1Success directly and must be within its
// range.
MainGameScript* BaseObjectScript::endWashingStep(int step) {
    MainGameScript* m = bms.get();
    if (!m || !m->Kit1Success[size_t(step)]) return nullptr;
    if (!EffectList.empty())
        if (GameObject* effect = EffectList[0].get()) effect->setActive(false);
    m->stopShake(0);
    m->initShampooPos();
    m->switchDragDrop(0, step, false);
    return m;
}

// The base version has nothing to do with the piece and ends the action at once, so the tool still
// goes home.
void BaseObjectScript::runAction(GameObject* piece) {
    (void)piece;
    AniEnd();
}

// Looks through the controller's clips first, so that "stop" is requested only from a controller
// that has it.
void BaseObjectScript::runEnd() {
    Animator* anim = animator();
    if (!anim || !anim->controller || !anim->controller->data) return;
    for (const AnimationClipDef& clip : anim->controller->data->clips)
        if (clip.name == "stop") setStopAni("stop", -1);
}

// Messages starting with "object" are handled here, such as "object/imagesize" or
// "object/animator/off", and are not passed on even if the second word is unknown. Any other
// message goes whole to the manager.
void BaseObjectScript::setActionInfo(const std::string& msg) {
    std::vector<std::string> fields = UtilsScript::getSplit(msg, "/");
    if (!fields.empty() && fields[0] == "object") {
        if (fields.size() < 2) return;
        if (fields[1] == "imagesize") {
            if (GameObject* img = imgObject.get())
                if (auto* image = img->getComponent<Image>()) image->setNativeSize();
        } else if (fields[1] == "animator" && fields.size() >= 3) {
            Animator* anim = animator();
            if (!anim) return;
            if (fields[2] == "on") anim->setEnabled(true);
            if (fields[2] == "off") anim->setEnabled(false);
        }
        return;
    }
    if (MainGameScript* m = bms.get()) m->setAniAction(msg);
}

// The animator is enabled first because a message may have switched it off. The speed stays set on
// the animator after the clip has ended.
void BaseObjectScript::setPlayAni(const std::string& aniName, int Layer, float sp) {
    Animator* anim = animator();
    if (!anim) return;
    anim->setEnabled(true);
    anim->speed = sp;
    anim->play(aniName, Layer, 0);
}

// Passes 1 as the start point where setPlayAni passes 0, so the clip is shown at its end. The
// enabled state and the speed are left alone.
void BaseObjectScript::setStopAni(const std::string& aniName, int Layer) {
    if (Animator* anim = animator()) anim->play(aniName, Layer, 1);
}

// The common end of an action, also reached from ObjectMove and slideDown. CrashObject must be
// shown again here because beginAction hid it. Each part may be missing and is then skipped.
void BaseObjectScript::AniEnd() {
    runEnd();
    if (GameObject* effect = curEffect.get()) destroy(effect);
    curEffect.reset();
    if (GameObject* crash = CrashObject.get()) crash->setActive(true);
    if (DragDrop* drag = dragDrop()) drag->gotoPlace();
}

Routine BaseObjectScript::ObjectMove(Handle<GameObject> g, Vec2 target, float Speed) {
    // Waiting a frame ensures that startObjectMove has stored moveCo before this routine can clear
    // it.
    co_await NextFrame{};
    // A slide that could never arrive (no speed, nowhere to go) ends where it is, so the tool
    // still goes home.
    const bool arrives =
        Speed > 0 && std::isfinite(Speed) && std::isfinite(target.x) && std::isfinite(target.y);
    for (;;) {
        // The handle is resolved anew on each pass, since the object may have been destroyed while
        // the routine was waiting.
        GameObject* obj = g.get();
        auto* rect = obj ? dynamic_cast<RectTransform*>(&obj->transform()) : nullptr;
        if (!rect) {
            // Nothing to slide: end the action so the tool still goes home and frees the lock.
            moveCo = {};
            AniEnd();
            co_return;
        }
        Vec2 p = rect->anchoredPosition;
        Vec2 d = target - p;
        float dist = std::sqrt(d.x * d.x + d.y * d.y);
        if (dist <= 1.0f || !arrives) {
            // Cleared before AniEnd, so that a slide started from there would neither stop this
            // running routine nor have its own handle wiped.
            moveCo = {};
            AniEnd();
            co_return;
        }
        float step = Speed * World::current()->deltaTime();
        // The last step lands on the target instead of passing it. At speed 100 and a frame of
        // 0.02 s the step is 2 units, so from a distance of 1.5 the object is put on the target,
        // and the next pass ends the slide.
        rect->anchoredPosition = step >= dist ? target : p + d * (step / dist);
        co_await EndOfFrame{};
    }
}

// Only one slide runs at a time. A slide stopped here does not reach AniEnd, so the action ends
// with the new one.
void BaseObjectScript::startObjectMove(GameObject* g, Vec2 target, float Speed) {
    if (moveCo) stopCoroutine(moveCo);
    moveCo = startCoroutine(ObjectMove(Handle<GameObject>(g), target, Speed), "ObjectMove");
}

// Returns a zero size if there is no child or the first one has no RectTransform.
Vec2 BaseObjectScript::getSize() const {
    Transform& t = transform();
    if (t.childCount() == 0) return {};
    auto* rect = dynamic_cast<RectTransform*>(t.getChild(0));
    return rect ? rect->rectSize() : Vec2{};
}

// Switches the whole DragDrop component, whereas changeDragOpt changes only its DragEnable flag.
void BaseObjectScript::changeDrag(bool val) {
    if (DragDrop* drag = dragDrop()) drag->setEnabled(val);
}

void BaseObjectScript::changeDragOpt(bool val) {
    if (DragDrop* drag = dragDrop()) drag->DragEnable = val;
}

// Turns a world position into canvas units measured from the canvas centre. On a 1280 by 1920
// canvas, the viewport point (0.75, 0.5) becomes (960, 960) - (640, 960) = (320, 0). Without a
// main camera or a canvas the result is zero.
Vec2 BaseObjectScript::getCanvastoWrold(Vec2 worldPos) const {
    Camera* cam = Camera::main();
    if (!cam) return {};
    Vec3 vp = cam->worldToViewportPoint({worldPos.x, worldPos.y, 0});
    Vec2 size = getCanvasSize();
    return Vec2{vp.x * size.x, vp.y * size.y} - size * 0.5f;
}

Vec2 BaseObjectScript::getCanvasSize() const {
    Canvas* canvas = mainCanvas.get();
    RectTransform* rect = canvas ? canvas->rect() : nullptr;
    return rect ? rect->rectSize() : Vec2{};
}

Animator* BaseObjectScript::animator() const {
    return getComponent<Animator>();
}

DragDrop* BaseObjectScript::dragDrop() const {
    return getComponent<DragDrop>();
}

void BaseObjectScript::notYet() {
    setPlayAni("notyet", -1, 1);
    playOnce("notyet");
}

// The third argument is false here and true in startWashing, whose sound has to go on until
// stopWashing.
void BaseObjectScript::playOnce(const std::string& clipName) {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play(clipName, true, false, 0, nullptr, 1);
}

// Only a tool that is washing stops the sound: StopEffectPlay names no clip, so an idle tool being
// disabled could cut off another one's sound.
void BaseObjectScript::OnDisable() {
    // At the end of the game the sound service may be gone already; nothing plays then.
    if (washing_ && SoundManager::HasInstance()) stopWashing();
    washing_ = false;
}

// An empty LoopSound marks a tool that does not wash, and for it both this and stopParticle do
// nothing.
void BaseObjectScript::startParticle() {
    if (!LoopSound.empty()) startWashing();
}

void BaseObjectScript::stopParticle() {
    if (!LoopSound.empty()) stopWashing();
}

// The flag lets OnDisable stop a wash that is cut short. A missing particle effect does not keep
// the sound from starting.
void BaseObjectScript::startWashing() {
    washing_ = true;
    GameObject* effect = EffectList.empty() ? nullptr : EffectList[0].get();
    if (auto* ps = effect ? effect->getComponent<ParticleSystem>() : nullptr) ps->play(true);
    if (SoundManager* sm = SoundManager::Instance()) sm->Play(LoopSound, true, true, 0, nullptr, 1);
}

void BaseObjectScript::stopWashing() {
    washing_ = false;
    GameObject* effect = EffectList.empty() ? nullptr : EffectList[0].get();
    if (auto* ps = effect ? effect->getComponent<ParticleSystem>() : nullptr) ps->stop(true);
    if (SoundManager* sm = SoundManager::Instance()) sm->StopEffectPlay();
}

// Hides the contact object for the length of the action. Each action begun here has to reach
// AniEnd, or the contact object stays hidden.
void BaseObjectScript::beginAction(GameObject* piece) {
    crashHairObject = Handle<GameObject>(piece);
    if (GameObject* crash = CrashObject.get()) crash->setActive(false);
    if (Animator* anim = animator()) anim->setEnabled(true);
}

// Goes from the piece through its HairScript to the zone's manager and returns null as soon as one
// link is missing.
HairManagerScript* BaseObjectScript::zoneOf(GameObject* piece) {
    auto* hair = piece ? piece->getComponent<HairScript>() : nullptr;
    GameObject* zone = hair ? hair->HairManagerObject.get() : nullptr;
    return zone ? zone->getComponent<HairManagerScript>() : nullptr;
}

// The HairScript is looked for on the first child of g, not on g itself. Without one the height is
// 0.
float BaseObjectScript::pieceHeight(GameObject* g) {
    if (!g || g->children().empty()) return 0;
    auto* hair = g->children()[0]->getComponent<HairScript>();
    return hair ? hair->getSize().y : 0;
}

// Takes x from the marker for grade k and y from g, each falling back to the tool's own position.
// A k past the last marker is allowed, but it must not be negative. z is always set to 0.
void BaseObjectScript::placeAtGrade(HairManagerScript& zone, int k, GameObject* g) {
    GameObject* marker =
        k < int(zone.movePositions.size()) ? zone.movePositions[size_t(k)].get() : nullptr;
    float x = marker ? marker->transform().position().x : transform().position().x;
    float y = g ? g->transform().position().y : transform().position().y;
    transform().setPosition({x, y, 0});
}

// Returns the height of the zone's current hair object. Without a zone it returns 0 and the tool
// stays where it is, but the action has begun and still has to be ended.
float BaseObjectScript::startAtZoneTop(GameObject* piece) {
    beginAction(piece);
    HairManagerScript* zone = zoneOf(piece);
    if (!zone) return 0;
    GameObject* g = zone->getCurHairObject();
    placeAtGrade(*zone, 0, g);
    return pieceHeight(g);
}

// Moves the tool down by 100 units for each 1 of a. Above 1 the speed grows with the distance, so
// a = 3 covers 300 units at 300 per second and takes one second; a = 0.5 covers 50 at 100 and
// takes half a second.
void BaseObjectScript::slideDown(float a) {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (!rect) {
        AniEnd();  // nothing to slide in canvas units: the action is over
        return;
    }
    Vec2 target{rect->anchoredPosition.x, rect->anchoredPosition.y - 100 * a};
    float speed = a > 1 ? 100 * a : 100;
    setPlayAni("run", -1, 1);
    startObjectMove(&gameObject(), target, speed);
}

// Animates the parent of the piece remembered by beginAction and does nothing if that piece is
// gone.
void BaseObjectScript::bouncePiece() const {
    GameObject* piece = crashHairObject.get();
    if (piece) UtilsScript::runAnimation(piece->parent(), "bounce");
}

}  // namespace quorvel
