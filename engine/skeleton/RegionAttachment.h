#pragma once
// A picture hung on a bone: a sprite drawn as a quad placed in the bone's space.

#include "engine/core/Math.h"

#include <array>
#include <memory>
#include <string>

namespace quorvel {

class Sprite;

struct RegionAttachment {
    std::string name;
    std::string spritePath;  // a resource path; whoever loads sprites resolves it
    // Filled in by the resolver; the skeleton itself only needs the size and pivot below.
    std::shared_ptr<const Sprite> sprite;

    float x = 0, y = 0;  // where the pivot sits, in the bone's space (pixels)
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float width = 0, height = 0;  // drawn size in pixels; 0 = not known until the sprite is
    Vec2 pivot{0.5f, 0.5f};       // 0..1 from the lower left of the picture

    // The attachment's own placement inside the bone.
    Affine2 localTransform() const;
    // Corners in the space of `boneWorld`: lower left, lower right, upper right, upper left of
    // the picture.
    std::array<Vec2, 4> quad(const Affine2& boneWorld) const;

    // A copy that wears another sprite: placed like this one, but sized from the sprite and
    // with the sprite's pivot on the placement point. The resolved sprite is not carried over.
    std::shared_ptr<RegionAttachment> remapped(const std::string& spritePath, float spriteWidth,
                                               float spriteHeight, Vec2 spritePivot) const;
};

using AttachmentPtr = std::shared_ptr<RegionAttachment>;

}  // namespace quorvel
