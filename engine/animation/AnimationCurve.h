#pragma once
// Keyframed curves of animation clips and their evaluation.

#include "engine/core/Math.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// What a curve drives on its target object.
enum class AnimProperty {
    Position,          // [x, y] or [x, y, z]
    AnchoredPosition,  // [x, y]
    SizeDelta,         // [w, h]
    LocalScale,        // [x, y] or [x, y, z]
    Rotation,          // degrees about z
    Color,             // [r, g, b, a]
    Alpha,             // 0..1
    Active,            // 0 or 1, always stepped
};

const char* animPropertyName(AnimProperty p);
std::optional<AnimProperty> animPropertyFromName(const std::string& name);

// Shapes the segment from a key to the next one. The eased ones are quadratic:
// easeIn u², easeOut 1 − (1 − u)², easeInOut 2u² up to the middle and its mirror after.
enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, Step };

const char* easeName(Ease e);
std::optional<Ease> easeFromName(const std::string& name);
// Maps the segment fraction u (0..1) to the blend factor between the two keys.
float applyEase(Ease e, float u);

// One to four floats; `count` says how many the key (and so the curve) holds.
struct CurveValue {
    std::array<float, 4> v{};
    int count = 0;

    float operator[](size_t i) const { return v[i]; }
    float scalar() const { return v[0]; }
    Vec2 vec2() const { return {v[0], v[1]}; }
    // A two-value key leaves z as it was: pass the current z.
    Vec3 vec3(float currentZ) const { return {v[0], v[1], count >= 3 ? v[2] : currentZ}; }
    Color color() const { return {v[0], v[1], v[2], v[3]}; }
    bool operator==(const CurveValue&) const = default;
};

struct CurveKey {
    float t = 0;
    CurveValue value;
    Ease ease = Ease::Linear;
};

struct AnimationCurveDef {
    std::string path;  // target relative to the animator's object; "" = the object itself
    AnimProperty property = AnimProperty::Position;
    std::vector<CurveKey> keys;  // time order
};

// The value at `time`: the first key's value before it, the last key's after it.
// `active` curves are stepped whatever their eases say. No keys → count 0.
CurveValue evaluate(const AnimationCurveDef& curve, float time);

}  // namespace quorvel
