/*
 * runAction matches ObjectName to a cut or a growth: cut and grow change the zone's HairGrade,
 * swap the hair animations, place the tool and hand back a target. The coroutine moveTo then
 * slides the tool to that target and calls AniEnd, which removes the effect, shows the contact
 * point again and sends a tool with a DragDrop home. curGrade keeps the grade from before the
 * action, and showEffect chooses the scissors effect by it. Hair sizes are in world units and the
 * tool's rectangle in canvas units, so PixelsPerUnit converts between them.
 */
#include "salon/SimpleObjectScript.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/BaseManagerScript.h"
#include "hair/HairManagerScript.h"
#include "hair/HairScript.h"
#include "salon/DragDrop.h"

namespace quorvel {

namespace {

void playState(const Handle<GameObject>& g, const char* state) {
    if (!g) return;
    if (auto* anim = g->getComponent<Animator>()) anim->play(state, -1, 0);
}

// Gives null for a missing piece, HairScript or manager, so callers need a single test.
HairManagerScript* zoneOf(GameObject* piece) {
    if (!piece) return nullptr;
    auto* hair = piece->getComponent<HairScript>();
    if (!hair || !hair->HairManagerObject) return nullptr;
    return hair->HairManagerObject->getComponent<HairManagerScript>();
}

RectTransform* rectOf(GameObject& g) {
    return dynamic_cast<RectTransform*>(&g.transform());
}

}  // namespace

void SimpleObjectScript::Start() {
    GameObject* canvasObject = find("MainCanvas");
    mainCanvas = canvasObject ? canvasObject->getComponent<Canvas>() : nullptr;
    if (mainCanvas)
        if (auto* scaler = mainCanvas->gameObject().getComponent<CanvasScaler>())
            PixelsPerUnit = scaler->referencePixelsPerUnit;
}

void SimpleObjectScript::setActionInfo(const std::string& msg) {
    if (bms) bms->setAniAction(msg);
}

// The speed stays on the animator after this call, so a later setStopAni runs with it too.
void SimpleObjectScript::setPlayAni(const std::string& aniName, int Layer, float sp) {
    auto* anim = getComponent<Animator>();
    if (!anim) return;
    anim->speed = sp;
    anim->play(aniName, Layer, 0);
}

void SimpleObjectScript::setStopAni(const std::string& aniName, int Layer) {
    if (auto* anim = getComponent<Animator>()) anim->play(aniName, Layer, 1);
}

Vec2 SimpleObjectScript::getSize() const {
    Transform& t = transform();
    if (t.childCount() == 0) return {};
    auto* rect = dynamic_cast<RectTransform*>(t.getChild(0));
    return rect ? rect->rectSize() : Vec2{};
}

void SimpleObjectScript::runAction(GameObject* piece) {
    crashHairObject = piece;
    if (CrashObject) CrashObject->setActive(false);
    // AniEnd switches the animator of a draggable tool off, so it has to be on again before a
    // state is played.
    if (auto* anim = getComponent<Animator>()) anim->setEnabled(true);

    Vec2 target;
    float speed = kCutSpeed;
    const char* state = nullptr;
    if (ObjectName == "Scissors") {
        if (!zoneOf(piece)) return;  // stays where it is, contact point hidden
        cut(piece, target);
        state = "cut";
    } else if (ObjectName == "Growth") {
        grow(piece, target, speed);
        state = "run";
    } else {
        AniEnd();
        return;
    }
    setPlayAni(state, -1, 1);
    // Two moves running at once would both write the anchored position, so an earlier one is ended
    // first.
    stopCoroutine("move");
    startCoroutine(moveTo(target, speed), "move");
}

// Relies on runAction having found a zone, which is used here untested. Example at 100 pixels per
// unit, grade 2, a tool 80 wide and a grade 1 piece 1.2 wide: the tool is put at that piece's end,
// shifted right by 40 + 60 = 100, and its target lies 120 to the left, 20 past the end. At grade 0
// nothing gets shorter and the tool sweeps the shortest piece's width around where it stands.
void SimpleObjectScript::cut(GameObject* piece, Vec2& target) {
    HairManagerScript* zone = zoneOf(piece);
    RectTransform* rect = rectOf(gameObject());
    curGrade = zone->HairGrade;
    float w = 0, b = 0;
    if (curGrade > 0) {
        int grade = curGrade - 1;
        zone->HairGrade = grade;
        if (HairScript* shorter = zone->hairAt(grade)) {
            if (GameObject* end = shorter->getEndPos())
                transform().setPosition(end->transform().position());
            w = shorter->getSize().x;
        }
        if (grade < int(zone->HairObjects.size()))
            playState(zone->HairObjects[size_t(grade)], "show");
        b = getSize().x * 0.5f;
        if (curGrade < int(zone->HairObjects.size()))
            playState(zone->HairObjects[size_t(curGrade)], "hide");
    } else if (HairScript* shortest = zone->hairAt(0)) {
        w = shortest->getSize().x;
    }
    if (!rect) return;
    rect->anchoredPosition.x += b + w * PixelsPerUnit * 0.5f;
    target = {rect->anchoredPosition.x - w * PixelsPerUnit, rect->anchoredPosition.y};
}

void SimpleObjectScript::grow(GameObject* piece, Vec2& target, float& speed) {
    float h = 0;
    if (HairManagerScript* zone = zoneOf(piece)) {
        curGrade = zone->HairGrade;
        int count = int(zone->HairObjects.size());
        // With 4 pieces, grade 1 grows to 2, while grade 3 is the last and stays. The tool still
        // runs beside the hair then, but no piece is swapped.
        bool grows = curGrade >= 0 && curGrade < count - 1;
        int grade = grows ? curGrade + 1 : curGrade;
        if (grows) zone->HairGrade = grade;
        GameObject* g = zone->getCurHairObject();
        HairScript* hair = zone->hairAt(grade);
        if (g && hair) {
            Vec2 size = hair->getSize();
            h = size.y;
            Vec3 p = g->transform().position();
            float halfTool = getSize().x / PixelsPerUnit * 0.5f;
            transform().setPosition({p.x + size.x * 0.5f + halfTool, p.y, 0});
        }
        if (grows) {
            playState(zone->HairObjects[size_t(grade)], "show");
            playState(zone->HairObjects[size_t(curGrade)], "hide");
        }
    }
    showEffect();
    Vec2 at = rectOf(gameObject()) ? rectOf(gameObject())->anchoredPosition : Vec2{};
    target = {at.x, at.y - h * 100};
    // Hair taller than 1 takes one second whatever its height: 2.5 gives 250 units at 250 per
    // second. Shorter hair uses the fixed speed, so 0.5 gives 50 units in half a second.
    speed = h > 1 ? h * 100 : kCutSpeed;
}

void SimpleObjectScript::showEffect() {
    Vec3 at = CrashObject ? CrashObject->transform().position() : transform().position();
    at.z = 0;
    if (ObjectName == "Scissors") {
        // The grade is the one before the cut, so going from 1 to 0 still uses the first effect;
        // the second is for hair already at 0.
        size_t i = curGrade != 0 ? 0 : 1;
        if (i < EffectList.size()) curEffect = instantiate(EffectList[i], at, 0, nullptr);
    } else if (ObjectName == "Growth") {
        // The effect is flat and turns only about the screen's axis, so a turn about the
        // vertical axis leaves it as it is.
        if (!EffectList.empty()) curEffect = instantiate(EffectList[0], at, 0, &transform());
    }
}

void SimpleObjectScript::AniEnd() {
    if (curEffect) {
        destroy(curEffect.get());
        curEffect.reset();
    }
    if (CrashObject) CrashObject->setActive(true);
    if (auto* drag = getComponent<DragDrop>()) {
        setPlayAni("none", -1, 1);
        if (auto* anim = getComponent<Animator>()) anim->setEnabled(false);
        drag->gotoPlace();
    }
}

Routine SimpleObjectScript::moveTo(Vec2 target, float speed) {
    co_await NextFrame{};
    for (;;) {
        RectTransform* rect = rectOf(gameObject());
        if (!rect) co_return;
        Vec2 d = target - rect->anchoredPosition;
        float dist = d.length();
        if (dist <= 1) {
            AniEnd();
            co_return;
        }
        World* e = World::current();
        float stepLen = speed * (e ? e->deltaTime() : 0);
        // The distance is above 1 here, so the division is sound. A step of 2 at distance 50
        // covers 2/50 of the way; a step longer than the rest lands on the target instead of
        // overshooting.
        rect->anchoredPosition =
            stepLen >= dist ? target : rect->anchoredPosition + d * (stepLen / dist);
        co_await EndOfFrame{};
    }
}

}  // namespace quorvel
