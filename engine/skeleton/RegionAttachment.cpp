/*
 * Works out where a sprite's quad lies under a bone's transform, and makes copies of an attachment
 * that show another sprite.
 */
#include "engine/skeleton/RegionAttachment.h"

namespace quorvel {

Affine2 RegionAttachment::localTransform() const {
    return Affine2::trs({x, y}, rotation, {scaleX, scaleY});
}

std::array<Vec2, 4> RegionAttachment::quad(const Affine2& boneWorld) const {
    Affine2 m = boneWorld * localTransform();
    // Corners are measured from the pivot, which lies at the origin: width 100 with pivot.x 0.25
    // runs from -25 to 75.
    float left = -pivot.x * width, right = (1 - pivot.x) * width;
    float bottom = -pivot.y * height, top = (1 - pivot.y) * height;
    return {m.apply({left, bottom}), m.apply({right, bottom}), m.apply({right, top}),
            m.apply({left, top})};
}

std::shared_ptr<RegionAttachment> RegionAttachment::remapped(const std::string& path,
                                                             float spriteWidth, float spriteHeight,
                                                             Vec2 spritePivot) const {
    // The original stays untouched, so other holders of it are unaffected.
    auto clone = std::make_shared<RegionAttachment>(*this);
    clone->spritePath = path;
    clone->sprite.reset();
    clone->width = spriteWidth;
    clone->height = spriteHeight;
    clone->pivot = spritePivot;
    return clone;
}

}  // namespace quorvel
