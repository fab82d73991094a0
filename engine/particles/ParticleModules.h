#pragma once
// The parts of a particle system that data files set as nested values: random ranges, changes
// over a particle's life, bursts, the emission shape and the trigger module. engine/particles/
// FORMAT.md shows how each is written.

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/FieldCodec.h"

#include <vector>

namespace quorvel {

// Picked at random between min and max for each particle; min == max is a constant.
struct ParticleRange {
    float min = 0, max = 0;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float v) : min(v), max(v) {}
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
    constexpr bool operator==(const ParticleRange&) const = default;
};

// A multiplier that runs linearly from `start` (birth) to `end` (death).
struct LifetimeFloat {
    float start = 1, end = 1;
    float at(float t) const { return lerp(start, end, t); }
};

// A tint that runs linearly from `start` to `end`, alpha included.
struct LifetimeColor {
    Color start = Color::white(), end = Color::white();
    Color at(float t) const { return lerp(start, end, t); }
};

// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0;
    int count = 0;
};

// Where particles are born and which way they fly, in the system's own space.
//  Circle: anywhere in a disc of `radius`, flying outward from its centre.
//  Cone:   on a line of 2 × `radius` across `direction`, flying along `direction` tilted by up to
//          `angle` degrees (outward at the line's ends; at random when the radius is 0).
//  Box:    anywhere in a box of `size`, flying along `direction`.
struct ParticleShape {
    enum class Type { Circle, Cone, Box };
    Type type = Type::Cone;
    float radius = 0;
    float angle = 25;
    Vec2 size{1, 1};
    Vec2 direction{0, 1};
};

// Colliders whose boxes the particles are tested against after every physics step.
struct ParticleTrigger {
    // Only the first kMaxColliders take part.
    static constexpr int kMaxColliders = 64;
    bool enabled = true;
    std::vector<Handle<Collider2D>> colliders;

    // Sets entry `index`, growing the list when needed.
    void setCollider(int index, Collider2D* collider);
    Collider2D* getCollider(int index) const;
    int colliderCount() const { return int(colliders.size()); }
};

template <>
struct FieldCodec<ParticleRange> {
    static bool read(ParticleRange& out, const Json& j, LoadContext& ctx, const std::string& path);
};
template <>
struct FieldCodec<LifetimeFloat> {
    static bool read(LifetimeFloat& out, const Json& j, LoadContext& ctx, const std::string& path);
};
template <>
struct FieldCodec<LifetimeColor> {
    static bool read(LifetimeColor& out, const Json& j, LoadContext& ctx, const std::string& path);
};
template <>
struct FieldCodec<ParticleBurst> {
    static bool read(ParticleBurst& out, const Json& j, LoadContext& ctx, const std::string& path);
};
template <>
struct FieldCodec<ParticleShape> {
    static bool read(ParticleShape& out, const Json& j, LoadContext& ctx, const std::string& path);
};
template <>
struct FieldCodec<ParticleTrigger> {
    static bool read(ParticleTrigger& out, const Json& j, LoadContext& ctx,
                     const std::string& path);
};

}  // namespace quorvel
