/*
 * Contacts of a kit tool's sensor have one of two effects, chosen by KitGroupKind. In group 0 a
 * contact gives points to foam spots; in any other group the touched objects are listed and one of
 * them becomes curTriggerObject, which DragDrop reads at the drop. Enter, stay and exit keep the
 * list up to date and leave the choice to retarget. DragDrop calls retarget once more at the drop,
 * so the target fits the sensor's final position.
 */
#include "salon/KitScript.h"

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hair/HairManagerScript.h"
#include "hair/HairScript.h"
#include "salon/ShampooPosScript.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace quorvel {

namespace {
// The zone rank of a hair piece; pieces without a zone rank below every zone.
int zoneKind(GameObject* piece) {
    auto* hs = piece ? piece->getComponent<HairScript>() : nullptr;
    GameObject* zone = hs ? hs->HairManagerObject.get() : nullptr;
    auto* hm = zone ? zone->getComponent<HairManagerScript>() : nullptr;
    return hm ? static_cast<int>(hm->HairKind) : INT_MAX;
}

void select(GameObject* piece) {
    if (auto* hs = piece->getComponent<HairScript>()) hs->selectHair();
}
}  // namespace

void KitScript::Start() {
    if (mObject)
        if (auto* a = mObject->getComponent<Animator>()) a->setEnabled(false);
}

void KitScript::scrub(GameObject* spot) {
    // Enter and stay both lead here, so a spot gains kSpotPoints with each callback for as long as
    // the contact lasts.
    if (!spot->compareTag("Pos")) return;
    if (auto* s = spot->getComponent<ShampooPosScript>()) s->addHP(kSpotPoints);
}

void KitScript::OnTriggerEnter2D(Collider2D* other) {
    GameObject* touched = &other->gameObject();
    if (KitGroupKind == 0) {
        scrub(touched);
        return;
    }
    touching_.emplace_back(touched);
    retarget();
}

void KitScript::OnTriggerStay2D(Collider2D* other) {
    GameObject* touched = &other->gameObject();
    if (KitGroupKind == 0) {
        scrub(touched);
        return;
    }
    bool known = false;
    for (const Handle<GameObject>& t : touching_)
        known = known || t.get() == touched;
    // Puts back a piece that retarget dropped while it was inactive, without listing a known one
    // again at every step.
    if (!known) touching_.emplace_back(touched);
    retarget();
}

void KitScript::OnTriggerExit2D(Collider2D* other) {
    if (KitGroupKind == 0) return;
    GameObject* gone = &other->gameObject();
    std::erase_if(touching_, [&](const Handle<GameObject>& t) { return !t || t.get() == gone; });
    // Target and highlight are cleared together: if retarget still finds this piece under the
    // sensor, it differs from the empty target and is selected afresh.
    if (curTriggerObject.get() == gone) curTriggerObject.reset();
    if (auto* hs = gone->getComponent<HairScript>()) hs->unSelectHair();
    retarget();
}

void KitScript::retarget() {
    if (KitGroupKind == 0) return;
    // Dead handles have to go first, because the fallback loop further down dereferences the
    // entries without a check.
    std::erase_if(touching_,
                  [](const Handle<GameObject>& t) { return !t || !t->activeInHierarchy(); });
    // The sensor's centre and a ring of points over its box, in world units.
    const Vec2 centre = transform().position().xy();
    // Without a box collider the ring shrinks to the centre point.
    Vec2 half{0, 0};
    if (auto* box = getComponent<BoxCollider2D>()) {
        const Vec3 s = transform().lossyScale();
        // A factor of 0.45 keeps the ring just inside the box: a box 2 wide at scale 1.5 reaches
        // 1.5 to each side, its ring 1.35.
        half = {box->size.x * std::fabs(s.x) * 0.45f, box->size.y * std::fabs(s.y) * 0.45f};
    }
    const Vec2 ring[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    // The hair pieces are asked where the sensor is, so the choice never hangs on the order
    // or the bookkeeping of the contacts that brought it there.
    std::vector<GameObject*> pieces;
    auto consider = [&](GameObject* o) {
        if (o && o->activeInHierarchy() && o->getComponent<HairScript>() &&
            std::find(pieces.begin(), pieces.end(), o) == pieces.end())
            pieces.push_back(o);
    };
    for (const Handle<GameObject>& t : touching_)
        consider(t.get());
    if (!touching_.empty()) {
        for (Collider2D* c : Physics2D::overlapPointAll(centre))
            consider(&c->gameObject());
        for (const Vec2& d : ring)
            for (Collider2D* c :
                 Physics2D::overlapPointAll(centre + Vec2{d.x * half.x, d.y * half.y}))
                consider(&c->gameObject());
    }
    GameObject* best = nullptr;
    int64_t bestRank = INT64_MAX;
    for (GameObject* o : pieces) {
        auto* hs = o->getComponent<HairScript>();
        int under = 2;
        if (hs->drawnAt(centre)) {
            under = 0;
        } else {
            for (const Vec2& d : ring)
                if (hs->drawnAt(centre + Vec2{d.x * half.x, d.y * half.y})) {
                    under = 1;
                    break;
                }
        }
        if (under == 2) continue;  // only its box is touched, not its hair
        // Position outweighs zone: a piece under the centre without a zone ranks 2147483647, still
        // ahead of a piece under the ring with zone kind 0 at 2147483648. The sum needs 64 bits.
        const int64_t rank = int64_t(under) * (int64_t(INT_MAX) + 1) + zoneKind(o);
        if (rank < bestRank) {
            bestRank = rank;
            best = o;
        }
    }
    // Not hair (the collision layers keep such contacts away): a last resort.
    if (!best)
        for (const Handle<GameObject>& t : touching_)
            if (!t->getComponent<HairScript>()) {
                best = t.get();
                break;
            }
    GameObject* cur = curTriggerObject.get();
    // An unchanged target leaves early, so its highlight is not switched off and on at every
    // contact step.
    if (best == cur) return;
    if (cur)
        if (auto* hs = cur->getComponent<HairScript>()) hs->unSelectHair();
    curTriggerObject = best;
    if (best) select(best);
}

}  // namespace quorvel
