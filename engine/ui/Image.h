#pragma once
// A UI picture filling its RectTransform.

#include "engine/resources/Sprite.h"
#include "engine/scene/Behaviour.h"

namespace quorvel {

class RenderContext;

// Base of the UI pictures and texts: a colour, whether it catches the pointer, and how it
// draws itself into its rectangle.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The rectangle's corners in canvas space (lower left, lower right, upper right, upper left).
    void worldCorners(Vec2 out[4]) const;
    // The product of the CanvasGroup alphas above (stopping at ignoreParentGroups).
    float inheritedAlpha() const;
    // False when a CanvasGroup above blocks raycasts.
    bool raycastAllowed() const;
    virtual void drawGraphic(RenderContext& ctx) { (void)ctx; }
};

class Image : public Graphic {
public:
    SpritePtr sprite;
    bool preserveAspect = false;
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();
    // The sprite stretched to the rectangle (or fitted, keeping its shape), or a plain
    // rectangle of the colour without a sprite.
    void drawGraphic(RenderContext& ctx) override;
};

}  // namespace quorvel
