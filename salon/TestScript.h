#pragma once
// Lets washing particles fill the foam spots: every particle that enters a spot adds points.

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace quorvel {

class GameObject;

class TestScript : public Behaviour {
public:
    Handle<ParticleSystem> ps;
    Handle<GameObject> triggerTarget;
    std::vector<ParticleSystem::Particle> enter;

    static constexpr float kPointsPerParticle = 100;

    void Start() override;
    void OnParticleTrigger() override;
};

}  // namespace quorvel
