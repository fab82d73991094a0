/*
 * Answers two kinds of question about loaded skeleton data: what value a list of keys has at a
 * given time, and which bone, slot, skin or animation has a given name. Sampling relies on keys
 * being in time order, which the loader checks. Lookups scan from the front and return the first
 * match.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>

namespace quorvel {

float applyKeyEase(KeyEase ease, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    switch (ease) {
        case KeyEase::Linear:
            return u;
        case KeyEase::EaseIn:
            return u * u;
        case KeyEase::EaseOut:
            return 1 - (1 - u) * (1 - u);
        case KeyEase::EaseInOut:
            return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
        case KeyEase::Step:
            // Holds the first key's value for the whole segment; the next value takes over at its
            // own time, when sample starts from that key.
            return 0;
    }
    return u;
}

namespace {

template <class Key, class V>
V sample(const std::vector<Key>& keys, float time, V def) {
    if (keys.empty()) return def;
    if (!(time > keys.front().time)) return keys.front().value;  // NaN lands here too
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; equal times jump to the later key.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    // Both neighbours exist, because time lies strictly between the first and last key. b.time >
    // time >= a.time, so the division is never by zero. With keys at 0, 1, 1 and 2, time 1 gives
    // the second key at 1 and u = 0.
    const Key& b = *next;
    const Key& a = *(next - 1);
    float u = applyKeyEase(a.ease, (time - a.time) / (b.time - a.time));
    return lerp(a.value, b.value, u);
}

}  // namespace

float sampleKeys(const std::vector<FloatKey>& keys, float time, float def) {
    return sample(keys, time, def);
}
Vec2 sampleKeys(const std::vector<Vec2Key>& keys, float time, Vec2 def) {
    return sample(keys, time, def);
}
Color sampleKeys(const std::vector<ColorKey>& keys, float time, Color def) {
    return sample(keys, time, def);
}

const AttachmentKey* keyAt(const std::vector<AttachmentKey>& keys, float time) {
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AttachmentKey& k) { return t < k.time; });
    return next == keys.begin() ? nullptr : &*(next - 1);
}

int SkeletonData::findBone(std::string_view name) const {
    for (const auto& b : bones)
        if (b.name == name) return b.index;
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (const auto& s : slots)
        if (s.name == name) return s.index;
    return -1;
}

std::shared_ptr<Skin> SkeletonData::findSkin(std::string_view name) const {
    for (const auto& s : skins)
        if (s->name() == name) return s;
    return nullptr;
}

const SkeletonClip* SkeletonData::findAnimation(std::string_view name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace quorvel
