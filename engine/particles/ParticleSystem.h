#pragma once
// A particle effect: small tinted pictures born from a shape, moved by their speed and gravity,
// scaled, tinted and turned over their life, drawn as one batch of quads.
//
// Time: the simulation advances once per frame at step 8 in game time (a time scale of 0
// freezes it); trigger checks run after every physics step. Both need installParticles().
//
// Spaces: in Local space particles live in the object's space and follow it (its scale and
// rotation apply to them too); in World space they are born where the object is and stay
// there, with sizes and speeds in world units.
//
// Play starts a cycle of `duration` seconds (repeating when looping); Stop ends emission, and
// the particles already out live out their lives. Deactivating the object clears it; when it
// becomes active again a system with playOnAwake plays.

#include "engine/particles/ParticleModules.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <vector>

namespace quorvel {

class ParticleSystem : public Behaviour, public WorldDrawable {
public:
    enum class SimulationSpace { Local, World };

    struct Particle {
        uint32_t id = 0;            // unique within its system, rising in birth order
        Vec2 position;              // in the simulation space
        Vec2 velocity;              // units per second, in the simulation space
        float rotation = 0;         // degrees
        float angularVelocity = 0;  // degrees per second
        float startSize = 1;
        Color startColor;
        float startLifetime = 1;
        float remainingLifetime = 1;
        // 0 at birth, 1 at death.
        float normalizedAge() const {
            return startLifetime > 0 ? 1 - remainingLifetime / startLifetime : 1;
        }
    };

    ParticleSystem();
    ~ParticleSystem() override;

    // Main.
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    ParticleRange startLifetime{5};
    ParticleRange startSpeed{5};
    ParticleRange startSize{1};      // world units
    ParticleRange startRotation{0};  // degrees
    Color startColor = Color::white();
    float gravityModifier = 0;  // × 9.81 units/s² downward
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    // Emission.
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;
    // Over the particle's life.
    LifetimeFloat sizeOverLifetime;
    LifetimeColor colorOverLifetime;
    ParticleRange rotationOverLifetime{0};  // degrees per second
    ParticleTrigger trigger;
    // Look. Without a sprite the generated "Effects/dot" is used; failing that, plain quads.
    SpritePtr sprite;
    MaterialPtr material = Material::named("normal");
    int sortingOrder = 0;

    // Child systems are those on the objects below this one, inactive ones included.
    void play() { play(true); }
    void play(bool withChildren);
    void stop() { stop(true); }
    void stop(bool withChildren);
    void clear() { clear(true); }
    void clear(bool withChildren);
    // Emits `count` particles now, whether playing or not.
    void emit(int count);

    // Emitting, or stopped by the end of its duration with particles still alive.
    bool isPlaying() const { return emitting_ || (!stopped_ && !particles_.empty()); }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !isPlaying() && particles_.empty(); }
    // Emitting or still showing particles (here or, when asked, in a child system).
    bool isAlive(bool withChildren = true) const;
    int particleCount() const { return int(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    // Copies the live particles, oldest first; returns how many.
    int getParticles(std::vector<Particle>& out) const;
    Vec2 worldPosition(const Particle& p) const;

    // The particles that entered a trigger collider at the last check (OnParticleTrigger runs
    // right after it). `colliders`, when given, gets for each one the first listed collider it
    // entered; the pointers are for the duration of the call.
    int getTriggerParticles(std::vector<Particle>& entered,
                            std::vector<Collider2D*>* colliders = nullptr) const;
    // Writes changed particles back, matched by id; a remaining lifetime of 0 or less ends one.
    void setTriggerParticles(const std::vector<Particle>& changed);

    // Engine side.
    void advance(float dt);  // step 8
    void checkTriggers();    // after a physics step
    void OnEnable() override;
    void OnDisable() override;
    int drawSortingOrder() const override { return sortingOrder; }
    void draw(RenderContext& ctx) override;

    // Every active system, in the order they became active.
    static void advanceAll(float dt);
    static void checkAllTriggers();

private:
    struct Slot {
        Particle p;
        uint64_t inside = 0;  // trigger colliders it was inside at the last check
    };
    void playSelf();
    void stopSelf();
    void clearSelf();
    template <class Fn>
    void forEachInTree(Fn fn);
    int countEmission(float dt);
    void emitOne(const Affine2& toWorld, Vec2 shift);
    float random01();
    float pick(const ParticleRange& r) { return lerp(r.min, r.max, random01()); }

    std::vector<Slot> particles_;
    bool emitting_ = false;
    bool stopped_ = true;
    float time_ = 0;
    float rateCarry_ = 0;
    uint32_t nextId_ = 1;
    uint64_t rng_ = 0;
    bool seeded_ = false;
    bool hasLastOrigin_ = false;
    Vec2 lastOrigin_;
    std::vector<Particle> entered_;
    std::vector<Handle<Collider2D>> enteredColliders_;
};

}  // namespace quorvel
