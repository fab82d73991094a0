/*
 * Holds one posable instance of shared skeleton data: local bone values, slot attachments and
 * colours, and a draw order. Callers change the local values, run updateWorldTransform() and then
 * collectDraws(), which builds its quads from the world transforms as they were last computed. The
 * bones and slots point into the data, which the instance keeps alive by sharing its ownership.
 */
#include "engine/skeleton/Skeleton.h"

namespace quorvel {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), defaultSkin_(data_->defaultSkin()) {
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots[i];
        slots_[i].bone = data_->slots[i].bone;
    }
    setToSetupPose();
    updateWorldTransform();
}

SkeletonBone* Skeleton::findBone(std::string_view name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

SkeletonSlot* Skeleton::findSlot(std::string_view name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

// Changes only later lookups: slots keep the attachments they have until they are set again, for
// example by setSlotsToSetupPose(). An unknown name leaves the skin as it was.
bool Skeleton::setSkin(std::string_view name) {
    auto skin = data_->findSkin(name);
    if (!skin) return false;
    skin_ = std::move(skin);
    return true;
}

// The chosen skin is asked first and the default skin fills its gaps, so a skin needs to hold only
// what differs.
AttachmentPtr Skeleton::getAttachment(int slotIndex, std::string_view name) const {
    if (skin_)
        if (auto a = skin_->getAttachment(slotIndex, name)) return a;
    if (defaultSkin_ && defaultSkin_ != skin_) return defaultSkin_->getAttachment(slotIndex, name);
    return nullptr;
}

// False means an unknown slot only. A name found in neither skin empties the slot and still
// returns true, as does an empty name.
bool Skeleton::setAttachment(std::string_view slotName, std::string_view name) {
    int i = data_->findSlot(slotName);
    if (i < 0) return false;
    slots_[static_cast<size_t>(i)].attachment = name.empty() ? nullptr : getAttachment(i, name);
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& b : bones_) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        SkeletonSlot& s = slots_[i];
        const std::string& name = s.data->attachmentName;
        s.attachment = name.empty() ? nullptr : getAttachment(static_cast<int>(i), name);
        s.color = s.data->color;
    }
    // Also puts the draw order back to the order of the slots in the data.
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < drawOrder_.size(); ++i)
        drawOrder_[i] = static_cast<int>(i);
}

void Skeleton::updateWorldTransform() {
    // Parents come first, so one pass in order is enough.
    for (auto& b : bones_) {
        Affine2 local = Affine2::trs({b.x, b.y}, b.rotation, {b.scaleX, b.scaleY});
        // A parent's world transform must be this pass's value by now; a negative parent marks a
        // root, whose local transform is its world transform.
        b.world = b.parent < 0 ? local : bones_[static_cast<size_t>(b.parent)].world * local;
    }
}

void Skeleton::collectDraws(std::vector<SkeletonDraw>& out) const {
    out.clear();
    for (int index : drawOrder_) {
        if (index < 0 || static_cast<size_t>(index) >= slots_.size()) continue;
        const SkeletonSlot& s = slots_[static_cast<size_t>(index)];
        // Empty and fully transparent slots give no draw, so the list may be shorter than the draw
        // order.
        if (!s.attachment || s.color.a <= 0) continue;
        const SkeletonBone& bone = bones_[static_cast<size_t>(s.bone)];
        // The attachment goes out as a raw pointer, so the draws must be used before the slot or
        // skins let go of it.
        out.push_back({index, s.attachment.get(), s.attachment->quad(bone.world), s.color});
    }
}

std::vector<SkeletonDraw> Skeleton::collectDraws() const {
    std::vector<SkeletonDraw> out;
    collectDraws(out);
    return out;
}

}  // namespace quorvel
