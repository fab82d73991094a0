#pragma once

#include "engine/core/Math.h"
#include "engine/render/LayerDrawable.h"
#include "engine/scene/Behaviour.h"

namespace quorvel {

class RenderContext;

// Base of the UI pictures and texts: a colour, whether it catches the pointer, and how it
// draws itself into its rectangle.
class Graphic : public Behaviour, public LayerDrawable {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The rectangle's corners in canvas space (lower left, lower right, upper right, upper left).
    void worldCorners(Vec2 out[4]) const;
    // The product of the CanvasGroup alphas above (stopping at ignoreParentGroups).
    float inheritedAlpha() const;
    // False when a CanvasGroup above blocks raycasts.
    bool raycastAllowed() const;
    void drawGraphic(RenderContext& ctx) override { (void)ctx; }
};

}  // namespace quorvel
