/*
 * Turns particle hits into points: Start registers the colliders of the spots under the
 * controller's ShampooPos object with the particle system, and OnParticleTrigger credits the spot
 * that each entering particle hit first. Spots are read once, in Start.
 */
#include "salon/TestScript.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "salon/MainGameScript.h"
#include "salon/ShampooPosScript.h"

namespace quorvel {

void TestScript::Start() {
    ps = getComponent<ParticleSystem>();
    GameObject* manager = find("MainGameManager");
    MainGameScript* mgs = manager ? manager->getComponent<MainGameScript>() : nullptr;
    triggerTarget = mgs ? mgs->ShampooPos : Handle<GameObject>{};
    if (!triggerTarget || !ps) return;
    Transform& spots = triggerTarget->transform();
    for (int i = 0; i < spots.childCount(); ++i)
        ps->trigger.setCollider(i, spots.getChild(i)->gameObject().getComponent<Collider2D>());
}

void TestScript::OnParticleTrigger() {
    if (!ps) return;
    std::vector<Collider2D*> firstHit;
    int count = ps->getTriggerParticles(enter, &firstHit);
    // Particles and colliders are paired by index, so the loop stops at the end of the shorter
    // list.
    for (int i = 0; i < count && i < int(firstHit.size()); ++i) {
        Collider2D* c = firstHit[size_t(i)];
        if (!c || !c->compareTag("Pos")) continue;
        if (auto* spot = c->getComponent<ShampooPosScript>()) spot->addHP(kPointsPerParticle);
    }
    ps->setTriggerParticles(enter);
}

}  // namespace quorvel
