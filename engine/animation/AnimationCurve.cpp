/*
 * Converts property and ease names to enum values and back by scanning two small tables, and
 * samples a curve at a given time. evaluate finds the two keys around the time, shapes the
 * fraction between them with applyEase and blends their components by it. Nothing here keeps state
 * between calls.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>

namespace quorvel {

namespace {

struct PropertyName {
    AnimProperty property;
    const char* name;
};
constexpr PropertyName kProperties[] = {
    {AnimProperty::Position, "position"},   {AnimProperty::AnchoredPosition, "anchoredPosition"},
    {AnimProperty::SizeDelta, "sizeDelta"}, {AnimProperty::LocalScale, "localScale"},
    {AnimProperty::Rotation, "rotation"},   {AnimProperty::Color, "color"},
    {AnimProperty::Alpha, "alpha"},         {AnimProperty::Active, "active"},
};

struct EaseName {
    Ease ease;
    const char* name;
};
constexpr EaseName kEases[] = {
    {Ease::Linear, "linear"},       {Ease::EaseIn, "easeIn"}, {Ease::EaseOut, "easeOut"},
    {Ease::EaseInOut, "easeInOut"}, {Ease::Step, "step"},
};

}  // namespace

const char* animPropertyName(AnimProperty p) {
    for (const auto& e : kProperties)
        if (e.property == p) return e.name;
    return "?";
}

std::optional<AnimProperty> animPropertyFromName(const std::string& name) {
    for (const auto& e : kProperties)
        if (name == e.name) return e.property;
    return std::nullopt;
}

const char* easeName(Ease e) {
    for (const auto& n : kEases)
        if (n.ease == e) return n.name;
    return "?";
}

std::optional<Ease> easeFromName(const std::string& name) {
    for (const auto& n : kEases)
        if (name == n.name) return n.ease;
    return std::nullopt;
}

float applyEase(Ease e, float u) {
    // Clamped so that a fraction outside 0..1 cannot overshoot either key.
    u = std::clamp(u, 0.0f, 1.0f);
    switch (e) {
        case Ease::Linear:
            return u;
        case Ease::EaseIn:
            return u * u;
        case Ease::EaseOut:
            return 1 - (1 - u) * (1 - u);
        case Ease::EaseInOut:
            // The halves meet at u = 0.5, where both give 0.5; u = 0.75 gives 1 - 2 * 0.0625 =
            // 0.875.
            return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
        case Ease::Step:
            return 0;
    }
    return u;
}

CurveValue evaluate(const AnimationCurveDef& curve, float time) {
    const auto& keys = curve.keys;
    if (keys.empty()) return {};
    if (!(time > keys.front().t)) return keys.front().value;  // NaN lands here too
    // The last key at or before `time`; keys with equal times make a jump to the later one.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.t; });
    if (next == keys.end()) return keys.back().value;
    // The test against the first key guarantees that next - 1 exists. Since a.t <= time < b.t, the
    // division below never has a zero divisor, even among keys with equal times.
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    Ease ease = curve.property == AnimProperty::Active ? Ease::Step : a.ease;
    if (ease == Ease::Step) return a.value;
    // Keys of 10 at t = 1 and 20 at t = 3, sampled at 1.5 with easeIn: the fraction is 0.25, the
    // factor 0.0625 and the result 10.625.
    float f = applyEase(ease, (time - a.t) / (b.t - a.t));
    CurveValue out = a.value;
    for (int i = 0; i < out.count && i < 4; ++i)
        out.v[i] = lerp(a.value.v[i], b.value.v[i], f);
    return out;
}

}  // namespace quorvel
