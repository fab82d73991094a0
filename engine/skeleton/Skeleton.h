#pragma once
// One figure made from a SkeletonData: its bones' current pose, its slots' current attachments
// and colours, and the skin it wears. Coordinates are skeleton pixels, y up.
//
// Per frame: AnimationState::apply(skeleton), then updateWorldTransform(), then collectDraws().

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace quorvel {

struct SkeletonBone {
    const BoneData* data = nullptr;
    int parent = -1;
    // Current local pose; starts at the setup pose.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    Affine2 world;  // skeleton space, valid after updateWorldTransform()
};

struct SkeletonSlot {
    const SlotData* data = nullptr;
    int bone = 0;
    AttachmentPtr attachment;  // nullptr = shows nothing
    Color color;
};

// What one visible slot draws.
struct SkeletonDraw {
    int slot = 0;
    const RegionAttachment* attachment = nullptr;  // valid while the slot keeps it
    std::array<Vec2, 4> quad;  // lower left, lower right, upper right, upper left of the picture
    Color color;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

    std::vector<SkeletonBone>& bones() { return bones_; }
    const std::vector<SkeletonBone>& bones() const { return bones_; }
    std::vector<SkeletonSlot>& slots() { return slots_; }
    const std::vector<SkeletonSlot>& slots() const { return slots_; }
    SkeletonBone* findBone(std::string_view name);
    SkeletonSlot* findSlot(std::string_view name);
    int findSlotIndex(std::string_view name) const { return data_->findSlot(name); }
    // Slot indices, back to front.
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    // Wears `skin` (one of the data's shared skins or one the caller owns; nullptr = none, so
    // only the default skin is looked in). Slots keep what they show until
    // setSlotsToSetupPose().
    void setSkin(std::shared_ptr<Skin> skin) { skin_ = std::move(skin); }
    // The data's skin of that name; false (and no change) when there is none.
    bool setSkin(std::string_view name);
    const std::shared_ptr<Skin>& skin() const { return skin_; }

    // The worn skin's entry, else the default skin's; nullptr when neither has one.
    AttachmentPtr getAttachment(int slotIndex, std::string_view name) const;
    // Shows the entry `name` in the slot ("" hides it); false when the slot does not exist.
    bool setAttachment(std::string_view slotName, std::string_view name);

    void setToSetupPose();
    void setBonesToSetupPose();
    // Every slot takes the skin's entry under its setup attachment name and its setup colour;
    // the draw order goes back to the slot order.
    void setSlotsToSetupPose();

    void updateWorldTransform();

    // Slots in draw order that show an attachment and are not fully transparent.
    void collectDraws(std::vector<SkeletonDraw>& out) const;
    std::vector<SkeletonDraw> collectDraws() const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<SkeletonBone> bones_;
    std::vector<SkeletonSlot> slots_;
    std::vector<int> drawOrder_;
    std::shared_ptr<Skin> skin_;
    std::shared_ptr<Skin> defaultSkin_;
};

}  // namespace quorvel
