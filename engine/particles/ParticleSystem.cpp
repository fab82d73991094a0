/*
 * Simulates, triggers and draws particle systems. Enabled systems are kept as ids in one shared
 * list, and advanceAll() and checkAllTriggers() walk copies of it. advance() ages and moves the
 * particles, drops the dead ones, then lets countEmission() decide how many emitOne() adds.
 * checkTriggers() records the particles that newly entered a collider and calls the object's
 * behaviours, which can fetch them with getTriggerParticles() and write them back with
 * setTriggerParticles(). particles_ stays in birth order throughout, and that write-back depends
 * on it.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quorvel {

namespace {

constexpr float kGravity = 9.81f;

// Holds ids rather than pointers, so a walk can resolve each one afresh and skip systems that have
// gone.
std::vector<ObjectId>& liveSystems() {
    static std::vector<ObjectId> list;
    return list;
}

// One step of SplitMix64: the state moves on by a fixed odd constant and a scrambled copy is
// returned, so even a zero state gives well-spread values.
uint64_t splitmix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The length test keeps a zero vector from being divided by zero.
Vec2 normalized(Vec2 v, Vec2 fallback) {
    float len = v.length();
    return len > 1e-6f ? v / len : fallback;
}

// Turns counter-clockwise with y up: {1, 0} by 90 degrees gives {0, 1}.
Vec2 rotated(Vec2 v, float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

ParticleSystem* resolveSystem(ObjectId id) {
    return dynamic_cast<ParticleSystem*>(Object::resolve(id));
}

// Asks each system only about itself, since the recursion here already covers the children.
bool treeAlive(const GameObject& o) {
    for (auto* ps : o.getComponents<ParticleSystem>())
        if (ps->isAlive(false)) return true;
    for (auto& ch : o.children())
        if (treeAlive(*ch)) return true;
    return false;
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    auto& list = liveSystems();
    // Does nothing when OnDisable() has already taken the id out.
    list.erase(std::remove(list.begin(), list.end(), id()), list.end());
}

float ParticleSystem::random01() {
    if (!seeded_) {
        // Each system's own sequence starts from the game's random numbers.
        uint64_t s = 0;
        // Without a current world s stays 0, so such systems all share one sequence.
        if (World* w = World::current()) s = (uint64_t(w->random()()) << 32) | w->random()();
        rng_ = splitmix(s);
        seeded_ = true;
    }
    // The shift leaves 24 bits, which a float holds exactly; scaled by 1/2^24 the result lies in
    // [0, 1) and never rounds up to 1.
    return float(splitmix(rng_) >> 40) * (1.0f / 16777216.0f);
}

// --- playing --------------------------------------------------------------------------------

template <class Fn>
void ParticleSystem::forEachInTree(Fn fn) {
    // Collected first, as handles, so no call sees the tree change under the walk.
    std::vector<Handle<ParticleSystem>> all;
    auto collect = [&all](auto& self, const GameObject& o) -> void {
        for (auto* ps : o.getComponents<ParticleSystem>())
            all.emplace_back(ps);
        for (auto& ch : o.children())
            self(self, *ch);
    };
    // Starts at this object itself, so other particle systems on the same object are included as
    // well.
    collect(collect, gameObject());
    for (auto& h : all)
        if (h) fn(*h);
}

void ParticleSystem::play(bool withChildren) {
    if (!withChildren) return playSelf();
    forEachInTree([](ParticleSystem& ps) { ps.playSelf(); });
}

void ParticleSystem::stop(bool withChildren) {
    if (!withChildren) return stopSelf();
    forEachInTree([](ParticleSystem& ps) { ps.stopSelf(); });
}

void ParticleSystem::clear(bool withChildren) {
    if (!withChildren) return clearSelf();
    forEachInTree([](ParticleSystem& ps) { ps.clearSelf(); });
}

void ParticleSystem::playSelf() {
    // Playing again while emitting does not restart the cycle.
    if (emitting_) return;
    emitting_ = true;
    stopped_ = false;
    time_ = 0;
    rateCarry_ = 0;
    // Forgets where the object was at its last advance, so the first new particles are not spread
    // along a path from there.
    hasLastOrigin_ = false;
}

void ParticleSystem::stopSelf() {
    emitting_ = false;
    // Tells an explicit stop from a cycle that ran out: after the latter, isPlaying() stays true
    // until the last particle dies.
    stopped_ = true;
}

// Emission goes on if it was running, and nextId_ is kept so ids handed out earlier are not
// reused.
void ParticleSystem::clearSelf() {
    particles_.clear();
    entered_.clear();
    enteredColliders_.clear();
}

bool ParticleSystem::isAlive(bool withChildren) const {
    if (emitting_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    // Starts below this object, so a second system on the same object is not asked.
    for (auto& ch : gameObject().children())
        if (treeAlive(*ch)) return true;
    return false;
}

void ParticleSystem::OnEnable() {
    auto& list = liveSystems();
    // A second entry would advance the system twice per frame.
    if (std::find(list.begin(), list.end(), id()) == list.end()) list.push_back(id());
    if (!sprite)
        if (World* e = World::current()) sprite = e->resources().sprite("Effects/dot");
    if (playOnAwake) playSelf();
}

void ParticleSystem::OnDisable() {
    auto& list = liveSystems();
    list.erase(std::remove(list.begin(), list.end(), id()), list.end());
    stopSelf();
    clearSelf();
}

// --- simulation -----------------------------------------------------------------------------

int ParticleSystem::countEmission(float dt) {
    // With a cycle of 0 each step of the loop below would be 0, and a looping system would never
    // leave it.
    const float cycle = std::max(duration, 0.001f);
    int count = 0;
    float remaining = dt;
    while (remaining > 0 && emitting_) {
        // Goes no further than the cycle's end, so a long frame is split. With a cycle of 5, time_
        // at 4.99 and dt 0.03, the first pass takes 0.01 and wraps, and the second takes 0.02,
        // firing a burst set at time 0.
        float step = std::clamp(cycle - time_, 0.0f, remaining);
        float from = time_, to = time_ + step;
        // Half-open [from, to): a burst at the cycle's start fires on its first frame, once.
        for (const ParticleBurst& b : bursts)
            if (b.time >= from && b.time < to) count += std::max(b.count, 0);
        rateCarry_ += std::max(rateOverTime, 0.0f) * step;
        time_ = to;
        remaining -= step;
        // The slack catches a time_ that rounding left just short of the end.
        if (time_ >= cycle - 1e-6f) {
            if (looping) {
                time_ = 0;
            } else {
                time_ = cycle;
                emitting_ = false;  // not stopped_: the particles out still make it play
            }
        }
    }
    // A little slack so 60 frames of 10/60 give 10, not 9.
    int fromRate = int(std::floor(rateCarry_ + 1e-4f));
    // The fraction waits for later frames: a rate of 10 at 60 frames per second adds about 0.167 a
    // frame, so every sixth frame yields one particle.
    rateCarry_ -= float(fromRate);
    return count + fromRate;
}

void ParticleSystem::emitOne(const Affine2& toWorld, Vec2 shift) {
    // The order of the random draws shapes the effect for a given seed; moving one changes all
    // that follow.
    float life = pick(startLifetime);
    Vec2 pos, dir;
    switch (shape.type) {
        case ParticleShape::Type::Circle: {
            // The root spreads births evenly over the area. A draw of 0.25 gives half the radius,
            // and that inner disc holds a quarter of the area; without it particles would crowd
            // the centre.
            float r = shape.radius * std::sqrt(random01());
            float a = random01() * 2 * kPi;
            dir = {std::cos(a), std::sin(a)};
            pos = dir * r;
            break;
        }
        case ParticleShape::Type::Cone: {
            Vec2 axis = normalized(shape.direction, {0, 1});
            float across = random01() * 2 - 1;
            float spread = random01() * 2 - 1;
            // For direction {0, 1}, radius 2, angle 25 and across 1, the birth point is {-2, 0}
            // and the tilt turns the flight 25 degrees toward negative x, so outward.
            pos = Vec2{-axis.y, axis.x} * (shape.radius * across);
            // Along the line the tilt grows toward the ends, so the spray fans out evenly.
            float tilt = shape.angle * (shape.radius > 0 ? across : spread);
            dir = rotated(axis, tilt);
            break;
        }
        case ParticleShape::Type::Box: {
            float u = random01(), v = random01();
            pos = {(u - 0.5f) * shape.size.x, (v - 0.5f) * shape.size.y};
            dir = normalized(shape.direction, {0, 1});
            break;
        }
    }
    Slot s;
    Particle& p = s.p;
    p.id = nextId_++;
    float speed = pick(startSpeed);
    if (simulationSpace == SimulationSpace::World) {
        p.position = toWorld.apply(pos) + shift;
        // Normalised after the transform, so the object's scale does not change the speed.
        p.velocity = normalized(toWorld.applyVector(dir), dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.startSize = pick(startSize);
    p.rotation = pick(startRotation);
    p.angularVelocity = pick(rotationOverLifetime);
    p.startColor = startColor;
    p.startLifetime = life;
    p.remainingLifetime = life;
    // A particle without a lifetime is not stored, though its id is spent; gaps in the ids do not
    // disturb their rising order.
    if (life > 0) particles_.push_back(s);
}

void ParticleSystem::emit(int count) {
    Affine2 m = transform().localToWorld();
    // The cap is tested before each birth, so a large count stops at maxParticles.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i)
        emitOne(m, {});
}

void ParticleSystem::advance(float dt) {
    if (dt <= 0) return;
    Affine2 m = transform().localToWorld();
    Vec2 gravity{0, -kGravity * gravityModifier};
    // Gravity points down in the world, so for particles in the object's space it is turned back;
    // a rotated object's particles still fall downward.
    if (simulationSpace == SimulationSpace::Local) gravity = m.inverse().applyVector(gravity);

    // Closes the gaps in place and keeps the order: if the second of three particles dies, the
    // third moves to index 1.
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i].p;
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        if (kept != i) particles_[kept] = particles_[i];
        ++kept;
    }
    particles_.resize(kept);

    Vec2 origin{m.tx, m.ty};
    // Runs after the move above, so new particles are neither aged nor moved in their first frame.
    int n = countEmission(dt);
    // A moving emitter spreads this frame's particles along its path instead of in a clump.
    Vec2 moved =
        simulationSpace == SimulationSpace::World && hasLastOrigin_ ? lastOrigin_ - origin : Vec2{};
    // moved points back to the last origin. With n = 4 the factors are 0.75, 0.5, 0.25 and 0, so
    // the last particle is born at the current position.
    for (int k = 0; k < n && particleCount() < maxParticles; ++k)
        emitOne(m, moved * (1 - float(k + 1) / float(n)));
    // Updated even when nothing was emitted, so the next path covers one frame only.
    lastOrigin_ = origin;
    hasLastOrigin_ = true;
}

Vec2 ParticleSystem::worldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World) return p.position;
    return transform().localToWorld().apply(p.position);
}

int ParticleSystem::getParticles(std::vector<Particle>& out) const {
    out.clear();
    out.reserve(particles_.size());
    for (const Slot& s : particles_)
        out.push_back(s.p);
    return int(out.size());
}

// --- triggers -------------------------------------------------------------------------------

void ParticleSystem::checkTriggers() {
    // Cleared before the early return, so entries from an earlier check do not linger.
    entered_.clear();
    enteredColliders_.clear();
    if (!trigger.enabled || trigger.colliders.empty() || particles_.empty()) return;

    struct Box {
        Affine2 toLocal;
        BoxShape shape;
        bool live = false;
    };
    // The cap matches the 64 bits of Slot::inside, one for each collider.
    int n = std::min(trigger.colliderCount(), ParticleTrigger::kMaxColliders);
    std::vector<Box> boxes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Collider2D* c = trigger.colliders[size_t(i)].get();
        // A skipped collider's bit ends up cleared, so particles inside it count as entering once
        // it is active again.
        if (!c || !c->isActiveAndEnabled()) continue;
        const Transform& t = c->transform();
        Vec2 scale = t.lossyScale();
        // A zero scale has no inverse.
        if (scale.x == 0 || scale.y == 0) continue;
        Vec3 p = t.position();
        // The same placement the physics bodies take: scale, then rotation, then position.
        boxes[size_t(i)] = {Affine2::trs({p.x, p.y}, t.rotation(), scale).inverse(), c->shape(),
                            true};
    }

    Affine2 toWorld =
        simulationSpace == SimulationSpace::World ? Affine2{} : transform().localToWorld();
    for (Slot& s : particles_) {
        Vec2 w = toWorld.apply(s.p.position);
        uint64_t inside = 0;
        for (int i = 0; i < n; ++i) {
            const Box& b = boxes[size_t(i)];
            if (!b.live) continue;
            // In the collider's own space a rotated box is upright, so comparing with half its
            // size is enough.
            Vec2 l = b.toLocal.apply(w) - b.shape.offset;
            if (std::abs(l.x) <= b.shape.size.x * 0.5f && std::abs(l.y) <= b.shape.size.y * 0.5f)
                inside |= uint64_t(1) << i;
        }
        // Keeps the bits set now but not at the last check. With 001 before and 101 now, fresh is
        // 100, and its lowest set bit names collider 2.
        uint64_t fresh = inside & ~s.inside;
        // Stored even when nothing is fresh, so a particle that leaves and comes back counts as
        // entering again.
        s.inside = inside;
        if (!fresh) continue;
        entered_.push_back(s.p);
        enteredColliders_.push_back(trigger.colliders[size_t(std::countr_zero(fresh))]);
    }
    if (entered_.empty()) return;

    // Snapshot: a handler may add or remove components.
    std::vector<ObjectId> ids;
    for (auto& c : gameObject().components())
        ids.push_back(c->id());
    for (ObjectId cid : ids) {
        // Resolved anew each time, because an earlier handler may have destroyed this component.
        auto* b = dynamic_cast<Behaviour*>(Object::resolve(cid));
        if (b && b->hasAwoken() && b->isActiveAndEnabled()) b->OnParticleTrigger();
    }
}

int ParticleSystem::getTriggerParticles(std::vector<Particle>& entered,
                                        std::vector<Collider2D*>* colliders) const {
    entered = entered_;
    if (colliders) {
        colliders->clear();
        // Filled in step with entered, so index i in both lists belongs to the same particle.
        for (const auto& h : enteredColliders_)
            colliders->push_back(h.get());
    }
    return int(entered.size());
}

void ParticleSystem::setTriggerParticles(const std::vector<Particle>& changed) {
    for (const Particle& c : changed) {
        // The binary search relies on particles_ being sorted by rising id. Particles that are no
        // longer present are skipped.
        auto it = std::lower_bound(particles_.begin(), particles_.end(), c.id,
                                   [](const Slot& s, uint32_t id) { return s.p.id < id; });
        if (it == particles_.end() || it->p.id != c.id) continue;
        // Replaces the particle only; the slot's inside bits stay, so moving it does not fake a
        // new entry.
        it->p = c;
    }
    // Removal waits until all changes are written, and it keeps the order.
    std::erase_if(particles_, [](const Slot& s) { return s.p.remainingLifetime <= 0; });
}

// --- frame hooks ----------------------------------------------------------------------------

void ParticleSystem::advanceAll(float dt) {
    // The copy lets systems be enabled or disabled during the walk; one that joins meanwhile waits
    // for the next call.
    std::vector<ObjectId> ids = liveSystems();
    for (ObjectId id : ids)
        if (ParticleSystem* ps = resolveSystem(id); ps && ps->isActiveAndEnabled()) ps->advance(dt);
}

void ParticleSystem::checkAllTriggers() {
    std::vector<ObjectId> ids = liveSystems();
    for (ObjectId id : ids)
        if (ParticleSystem* ps = resolveSystem(id); ps && ps->isActiveAndEnabled())
            ps->checkTriggers();
}

// --- drawing --------------------------------------------------------------------------------

void ParticleSystem::draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    SDL_Texture* tex = sprite ? ctx.texture(*sprite) : nullptr;
    // The picture keeps its shape; the size is its longer side.
    Vec2 half{0.5f, 0.5f};
    if (sprite && sprite->width() > 0 && sprite->height() > 0) {
        // A 64 by 32 picture has aspect 2 and half extents {0.5, 0.25}, so its width equals the
        // particle's size.
        float aspect = sprite->width() / sprite->height();
        half = aspect >= 1 ? Vec2{0.5f, 0.5f / aspect} : Vec2{0.5f * aspect, 0.5f};
    }
    Affine2 toScreen = ctx.worldToScreen();
    // The object's transform is applied first, then the view, as the right-hand factor acts first.
    if (simulationSpace == SimulationSpace::Local) toScreen = toScreen * transform().localToWorld();

    std::vector<RenderVertex> verts;
    std::vector<int> indices;
    verts.reserve(particles_.size() * 4);
    indices.reserve(particles_.size() * 6);
    static constexpr Vec2 kCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // SDL texture space: v grows downward.
    static constexpr Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Slot& s : particles_) {
        const Particle& p = s.p;
        // A handler may write a remaining lifetime above the starting one, which would make the
        // age negative.
        float t = std::clamp(p.normalizedAge(), 0.0f, 1.0f);
        float size = p.startSize * sizeOverLifetime.at(t);
        Color c = p.startColor * colorOverLifetime.at(t);
        int base = int(verts.size());
        for (int k = 0; k < 4; ++k) {
            // Turned around the particle's centre before toScreen, so in Local space the object's
            // scale and rotation act on the quad as well.
            Vec2 corner =
                rotated({kCorners[k].x * half.x * size, kCorners[k].y * half.y * size}, p.rotation);
            verts.push_back({toScreen.apply(p.position + corner), c, kUv[k]});
        }
        // Two triangles share the diagonal from corner 0 to corner 2: the third particle has base
        // 8 and uses 8, 9, 10 and 8, 10, 11.
        for (int k : {0, 1, 2, 0, 2, 3})
            indices.push_back(base + k);
    }
    ctx.drawGeometry(tex, verts, indices, material ? material->mode() : Material::Mode::Normal);
}

}  // namespace quorvel
