/*
 * Runs a guide that shows for EndTime seconds, hides for MaxDelayTime seconds and repeats until
 * the object is tapped. startGuide opens the cycle, Update times both phases with the one clock
 * StartTime, and stopGuide only hides, leaving bTouch and bGuiding set so that a tap in the pause
 * still counts. A tap goes through destroyGuide, which ends the cycle, and then plays AniName;
 * nextGuide loads a new kind, number and reaction and starts again.
 */
#include "salon/ObjectScript.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "framework/BaseManagerScript.h"
#include "framework/UtilsScript.h"
#include "salon/GuideEffectScript.h"

#include <charconv>

namespace quorvel {

namespace {

// Accepts only a string that is a number from end to end: "12" gives 12, while "12a", " 5", "+5"
// and an empty string fail. On failure out may still have been written, as with "12a".
bool parseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && p == end && !s.empty();
}

}  // namespace

void ObjectScript::Start() {
    if (AutoStartGuide) startGuide();
}

bool ObjectScript::tappedThisFrame() const {
    World* e = World::current();
    Camera* cam = Camera::main();
    if (!e || !cam || !e->input().pointerDown()) return false;
    // A press on a button or a tool in front of the object is theirs, and nothing answers while
    // a popup holds the game.
    if (EventSystem::isPointerOverGameObject() || e->timeScale() <= 0) return false;
    Vec2 p = e->input().pointerPosition();
    Vec2 world = cam->screenToWorldPoint({p.x, p.y, 0}).xy();
    // Any object of this name counts as this object.
    for (const RaycastHit2D& hit : Physics2D::raycastAll(world, {0, 0}))
        if (hit.collider && hit.collider->gameObject().name == gameObject().name) return true;
    return false;
}

void ObjectScript::Update() {
    if (!bTouch) return;
    if (tappedThisFrame()) {
        GuideTouchClick = true;
        // This clears bTouch, so one press gives one reaction until startGuide or setTouch(true)
        // arms the object again.
        destroyGuide();
        if (!AniName.empty()) setPlayAni(AniName, -1, 1);
    }
    if (!bGuiding || EndTime == -1) return;
    World* e = World::current();
    // With EndTime 2 and MaxDelayTime 1, the guide hides on the first frame past 2 seconds, the
    // clock restarts at 0, and startGuide runs on the first frame past 1.
    StartTime += e ? e->deltaTime() : 0;
    if (bDelay) {
        if (StartTime > MaxDelayTime) {
            bDelay = false;
            StartTime = 0;
            startGuide();
        }
    } else if (StartTime > EndTime) {
        stopGuide();
        bDelay = true;
        StartTime = 0;
    }
}

void ObjectScript::startGuide() {
    if (GuideTouchClick) return;
    StartTime = 0;
    bTouch = true;
    bGuiding = true;
    // A new guide always begins by showing, even when the last one was cut off in its pause.
    bDelay = false;
    if (GuideKind == 2) {
        setPlayAni("shake", -1, 1);
        return;
    }
    // Kind 3 shows nothing here and turns the timing off, so the object just waits for its tap.
    if (GuideKind == 3) {
        EndTime = -1;
        return;
    }
    if (GuideKind > 1) return;
    if (!guideObject) {
        if (GuideKind == 0 || GuideKind == 1) {
            Vec3 p = transform().position();
            // Made without a parent at the object's position, with z set to 0; later rounds
            // reactivate this same instance.
            guideObject = instantiate(guidePrefab, {p.x, p.y, 0}, 0, nullptr);
        }
    } else {
        guideObject->setActive(true);
    }
    if (guideObject)
        if (auto* effect = guideObject->getComponent<GuideEffectScript>())
            effect->StartEffect(GuideKind, GuideNum);
}

void ObjectScript::stopGuide() {
    if (GuideKind == 2) {
        setStopAni("shake", 1);
    } else if (GuideKind == 0 || GuideKind == 1) {
        if (guideObject) guideObject->setActive(false);
    }
}

void ObjectScript::destroyGuide() {
    bTouch = false;
    bGuiding = false;
    if (GuideKind != 2 && guideObject) {
        if (auto* effect = guideObject->getComponent<GuideEffectScript>()) effect->DestroyEffect();
        destroy(guideObject.get());
        // The handle is emptied so that the next startGuide makes a new guide instead of
        // reactivating this one.
        guideObject.reset();
    }
    GuideTouchClick = false;
}

void ObjectScript::setTouch(bool val) {
    bTouch = val;
    if (!val) destroyGuide();
}

void ObjectScript::setActionInfo(const std::string& msg) {
    if (bms) bms->setAniAction(msg);
}

void ObjectScript::nextGuide(const std::string& msg) {
    std::vector<std::string> fields = UtilsScript::getSplit(msg, "/");
    // The numbers are parsed into locals, so a rejected message leaves the current guide as it
    // was. "1/3/wave" gives kind 1, number 3 and reaction wave; "1/3" leaves the reaction empty.
    int kind = 0, num = 0;
    // A message without a numeric kind and number names no guide: it is dropped.
    if (fields.size() < 2 || !parseInt(fields[0], kind) || !parseInt(fields[1], num)) return;
    GuideKind = kind;
    GuideNum = num;
    AniName = fields.size() > 2 ? fields[2] : std::string();
    startGuide();
}

void ObjectScript::setPlayAni(const std::string& aniName, int Layer, float sp) {
    auto* anim = getComponent<Animator>();
    if (!anim) return;
    anim->speed = sp;
    anim->play(aniName, Layer, 0);
}

void ObjectScript::setStopAni(const std::string& aniName, int Layer) {
    if (auto* anim = getComponent<Animator>()) anim->play(aniName, Layer, 1);
}

}  // namespace quorvel
