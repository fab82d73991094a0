#pragma once

namespace quorvel {

class RenderContext;

// Anything a DrawLayer draws (the UI pictures and texts), in hierarchy order.
class LayerDrawable {
public:
    virtual ~LayerDrawable() = default;
    virtual void drawGraphic(RenderContext& ctx) = 0;
};

}  // namespace quorvel
