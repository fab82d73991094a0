#pragma once
// A UI picture filling its RectTransform.

#include "engine/resources/Sprite.h"
#include "engine/ui/Graphic.h"

namespace quorvel {

class Image : public Graphic {
public:
    SpritePtr sprite;
    bool preserveAspect = false;
    // Sizes the rectangle to the sprite's pixel size.
    void setNativeSize();
    // The sprite stretched to the rectangle (or fitted, keeping its shape), or a plain
    // rectangle of the colour without a sprite.
    void drawGraphic(RenderContext& ctx) override;
};

}  // namespace quorvel
