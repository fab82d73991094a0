/*
 * Update compares the sum of the spots' points with the sum of the frame before. A change, a busy
 * game or a state outside washing resets the idle clock and hides the guide; otherwise the clock
 * runs until show fixes a spot and a starting point. From then on phase_ alone decides where in
 * the round the finger is. The target stays the same until hide clears it.
 */
#include "salon/WashGuideScript.h"

#include "engine/particles/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "salon/GuideEffectScript.h"
#include "salon/KitTableScript.h"
#include "salon/MainGameScript.h"
#include "salon/ShampooPosScript.h"
#include "salon/TempScript.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {
using GS = MainGameScript::GAMESTATE;
using MGS = MainGameScript::MAINGAMESTATE;

// Eases with zero slope at both ends: 0.25 gives about 0.16 and 0.5 gives 0.5. Clamping lets
// callers pass values beyond 0 to 1.
float smooth(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3 - 2 * u);
}
}  // namespace

void WashGuideScript::Start() {
    if (GameObject* g = guide.get()) g->setActive(false);
}

MainGameScript* WashGuideScript::game() {
    if (!mgs_) mgs_ = TempScript::getMainGameScript();
    return mgs_.get();
}

GameObject* WashGuideScript::target() const {
    return guiding_ ? target_.get() : nullptr;
}

float WashGuideScript::progress(MainGameScript& m) const {
    float sum = 0;
    if (GameObject* spots = m.ShampooPos.get())
        for (auto& c : spots->children())
            if (auto* s = c->getComponent<ShampooPosScript>()) sum += s->HP;
    return sum;
}

GameObject* WashGuideScript::nextSpot(MainGameScript& m) const {
    if (GameObject* spots = m.ShampooPos.get())
        for (auto& c : spots->children())
            if (auto* s = c->getComponent<ShampooPosScript>(); s && !s->bSuccess) return c.get();
    return nullptr;
}

// The state's number less one is the index into the first table's tools. Without such a tool the
// glide starts at the target itself, which is why show sets target_ before calling this.
Vec3 WashGuideScript::dueToolPosition(MainGameScript& m) const {
    int due = int(m.gameState) - 1;
    GameObject* table = m.KitObjects.empty() ? nullptr : m.KitObjects[0].get();
    auto* kit = table ? table->getComponent<KitTableScript>() : nullptr;
    if (kit && due >= 0 && due < int(kit->kitObjects.size()) && kit->kitObjects[size_t(due)])
        return kit->kitObjects[size_t(due)]->transform().position();
    return target_ ? target_->transform().position() : transform().position();
}

void WashGuideScript::show(MainGameScript& m) {
    GameObject* spot = nextSpot(m);
    GameObject* g = guide.get();
    // Nothing is marked as guiding here, so Update tries again on the next idle frame.
    if (!spot || !g) return;
    guiding_ = true;
    target_ = Handle<GameObject>(spot);
    phase_ = 0;
    from_ = dueToolPosition(m);
    g->transform().setPosition(from_);
    g->setActive(true);
    // Cleared after the finger has been moved, so the jump to the tool leaves no streak.
    if (TrailRenderer* t = trail.get()) t->clear();
    for (auto& c : g->children())
        if (auto* fx = c->getComponent<GuideEffectScript>()) fx->StartEffect(0, 0);
}

void WashGuideScript::hide() {
    guiding_ = false;
    target_.reset();
    if (GameObject* g = guide.get()) g->setActive(false);
}

void WashGuideScript::Update() {
    MainGameScript* m = game();
    World* w = World::current();
    if (!m || !w) return;
    bool washing =
        m->gameGroup == MainGameScript::GAMEGROUP::STEP1 &&
        (m->gameState == GS::SHAMPOO || m->gameState == GS::SHOWER || m->gameState == GS::DRYER);
    // Summed before the busy test so that lastProgress_ keeps up while a tool is in use, and the
    // idle wait starts from the latest points.
    float now = progress(*m);
    // The child at work (a tool in hand, a spot moving on) needs no guide; nor does a
    // paused game or the styling that follows.
    bool busy = m->mainGameState == MGS::RUNNING || m->isPause || m->isPopup;
    if (!washing || busy || now != lastProgress_) {
        lastProgress_ = now;
        idle_ = 0;
        if (guiding_) hide();
        return;
    }
    float dt = w->deltaTime();
    if (!guiding_) {
        idle_ += dt;
        if (idle_ > idleSeconds) show(*m);
        return;
    }
    GameObject* g = guide.get();
    GameObject* spot = target_.get();
    if (!g || !spot) {
        hide();
        return;
    }
    // One round: glide from the due tool to the spot, rub over it, rest, and again.
    phase_ += dt;
    float round = glideSeconds + rubSeconds + restSeconds;
    if (phase_ >= round) {
        // Subtracting keeps the time left over: with the default 3.8 second round, 3.82 continues
        // at 0.02. The tool's place is read anew in case it has moved.
        phase_ -= round;
        from_ = dueToolPosition(*m);
        if (TrailRenderer* t = trail.get()) t->clear();
    }
    Vec3 at = spot->transform().position();
    Vec3 p;
    if (phase_ < glideSeconds) {
        float u = smooth(phase_ / glideSeconds);
        p = from_ + (at - from_) * u;
    } else {
        // Seconds since the finger reached the spot. The rub's size grows over the first 0.3
        // seconds and shrinks over the last 0.3: with 2.4 seconds of rubbing, 0.1 and 2.3 both
        // give about a quarter of full reach. While resting the reach is 0 and the finger sits on
        // the spot.
        float t = phase_ - glideSeconds;
        // Rubbing: a small figure of eight over the spot, easing in and out of it.
        float reach = smooth(std::min(t, rubSeconds - std::min(t, rubSeconds)) / 0.3f);
        if (t >= rubSeconds) reach = 0;
        const float kTwoPi = 6.2831853f;
        p = at + Vec3{rubSize.x * std::sin(kTwoPi * 1.2f * t) * reach,
                      rubSize.y * std::sin(kTwoPi * 2.4f * t) * reach, 0};
    }
    p.z = 0;
    g->transform().setPosition(p);
    // The trail starts halfway through the glide, 0.4 seconds in by default, and goes on through
    // the rub and the rest.
    if (TrailRenderer* tr = trail.get()) tr->emitting = phase_ >= glideSeconds * 0.5f;
}

}  // namespace quorvel
