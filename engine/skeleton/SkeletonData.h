#pragma once
// The shared, loaded form of resources/skeletons/NAME.json: bones, slots, skins and
// animations. Every figure made from one file uses the same SkeletonData; the named skins in it
// are shared too, so changing one changes it for every figure that wears it.

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/skeleton/Skin.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvel {

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // always a lower index
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    std::string attachmentName;  // setup attachment; "" = none
    Color color;                 // setup colour
};

// Shapes the segment from a key to the next one. The curves match the animator's.
enum class KeyEase { Linear, EaseIn, EaseOut, EaseInOut, Step };

struct FloatKey {
    float time = 0;
    float value = 0;
    KeyEase ease = KeyEase::Linear;
};
struct Vec2Key {
    float time = 0;
    Vec2 value;
    KeyEase ease = KeyEase::Linear;
};
struct ColorKey {
    float time = 0;
    Color value;
    KeyEase ease = KeyEase::Linear;
};
struct AttachmentKey {
    float time = 0;
    std::string name;  // "" hides the slot
};

// Offsets added to the setup pose (rotate, translate) and factors of it (scale).
struct BoneTimeline {
    int bone = 0;
    std::vector<FloatKey> rotate;
    std::vector<Vec2Key> translate;
    std::vector<Vec2Key> scale;
};

struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};

// One animation of the file. Keys are in time order.
struct SkeletonClip {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;  // by bone index
    std::vector<SlotTimeline> slots;  // by slot index
};

// Sampling: before the first key the first value, after the last key the last value.
float sampleKeys(const std::vector<FloatKey>& keys, float time, float def);
Vec2 sampleKeys(const std::vector<Vec2Key>& keys, float time, Vec2 def);
Color sampleKeys(const std::vector<ColorKey>& keys, float time, Color def);
// The key in force at `time`; nullptr before the first key.
const AttachmentKey* keyAt(const std::vector<AttachmentKey>& keys, float time);
float applyKeyEase(KeyEase ease, float u);

struct SkeletonData {
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // setup draw order, back to front
    std::vector<std::shared_ptr<Skin>> skins;
    std::vector<SkeletonClip> animations;
    // Files of further animations ("skeletons/NAME.json" beside this one, holding only
    // "animations"), read in by loadSkeletonAsset; the generated reactions live in one.
    std::vector<std::string> animationFiles;

    int findBone(std::string_view name) const;  // -1 when absent
    int findSlot(std::string_view name) const;  // -1 when absent
    std::shared_ptr<Skin> findSkin(std::string_view name) const;
    std::shared_ptr<Skin> defaultSkin() const { return findSkin("default"); }
    const SkeletonClip* findAnimation(std::string_view name) const;
};

// Validates the whole document; on failure returns nullptr and fills err with the file, the
// JSON path and what was wrong. Attachments come back with their sprites unresolved.
std::shared_ptr<SkeletonData> loadSkeletonData(const Json& doc, const std::string& file,
                                               DataError& err);
// Adds the animations of a further-animations file to `data`; bones and slots are looked up
// in it, and a name it already has is an error.
bool loadSkeletonAnimations(SkeletonData& data, const Json& doc, const std::string& file,
                            DataError& err);
std::shared_ptr<SkeletonData> loadSkeletonDataFile(const std::string& path,
                                                   const std::string& displayName, DataError& err);

}  // namespace quorvel
