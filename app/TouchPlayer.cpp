/*
 * Produces one frame of a built-in player's input and finds what its gestures aim at. feed gives
 * the frame to the first that applies: queued touches, a drag in progress, a pause, and last
 * decide. Subclasses supply the drag and the decisions, while the queue and the pause are kept
 * here.
 */
#include "app/TouchPlayer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "hair/HairMainScript.h"
#include "hair/HairManagerScript.h"
#include "salon/MainGameScript.h"
#include "salon/ShampooPosScript.h"

#include <cmath>

namespace quorvel {

void TouchPlayer::feed(std::vector<InputEvent>& events) {
    if (!look()) return;
    if (!queue_.empty()) {
        // Only the front entry counts down, so waits add up: delays 2 and 3 send on the third and
        // seventh frames.
        if (queue_.front().delay > 0) {
            --queue_.front().delay;
            return;
        }
        do {
            events.push_back(queue_.front().event);
            queue_.pop_front();
        } while (release_ == Release::AllDue && !queue_.empty() && queue_.front().delay == 0);
        return;
    }
    if (dragging()) {
        continueDrag(events);
        return;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    decide();
}

bool TouchPlayer::calls(const Button& b, const std::string& method, int arg,
                        const std::function<bool(GameObject&)>& targetOk) {
    for (const MethodBinding& m : b.onClick) {
        if (m.method != method) continue;
        // A negative arg accepts any argument; otherwise the binding must carry that very Int.
        if (arg >= 0 && !(m.arg.kind == ArgKind::Int && m.arg.i == arg)) continue;
        GameObject* t = m.target.get();
        if (targetOk && (!t || !targetOk(*t))) continue;
        return true;
    }
    return false;
}

GameObject* TouchPlayer::hairPiece(MainGameScript& mg, int zone) {
    GameObject* hair = mg.curHairObject.get();
    auto* hms = hair ? hair->getComponent<HairMainScript>() : nullptr;
    if (!hms) return nullptr;
    for (const Handle<GameObject>& z : hms->HairObjects) {
        auto* hm = z ? z->getComponent<HairManagerScript>() : nullptr;
        // A matching zone without a shown piece does not end the search, since a later one may
        // have it.
        if (!hm || int(hm->HairKind) != zone) continue;
        GameObject* piece = hm->getCurHairObject() ? hm->pieceAt(hm->HairGrade) : nullptr;
        if (piece && piece->activeInHierarchy()) return piece;
    }
    return nullptr;
}

GameObject* TouchPlayer::unwashedSpot(MainGameScript& mg) {
    GameObject* pos = mg.ShampooPos.get();
    if (!pos) return nullptr;
    for (int i = 0; i < pos->transform().childCount(); ++i) {
        GameObject& c = pos->transform().getChild(i)->gameObject();
        auto* s = c.getComponent<ShampooPosScript>();
        if (s && !s->bSuccess && c.activeInHierarchy()) return &c;
    }
    return nullptr;
}

Vec2 TouchPlayer::stepTowards(Vec2 from, Vec2 to, float maxStep) {
    float dx = to.x - from.x, dy = to.y - from.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // A target within reach is returned exactly, and zero length never divides. From (0,0) to
    // (30,40) with step 10 gives (6,8).
    if (len <= maxStep || len <= 0) return to;
    return {from.x + dx / len * maxStep, from.y + dy / len * maxStep};
}

float TouchPlayer::distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace quorvel
