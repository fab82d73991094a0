#include "engine/ui/Text.h"

#include "engine/scene/Transform.h"
#include "engine/text/TextRenderer.h"

namespace quorvel {

void Text::drawGraphic(RenderContext& ctx) {
    if (text.empty()) return;
    float alpha = inheritedAlpha();
    if (alpha <= 0) return;
    Vec2 corners[4];
    worldCorners(corners);
    TextStyle style;
    // fontSize is in this object's units; the corners are in its canvas's space.
    style.size = float(fontSize) * transform().localToWorld().applyVector({0, 1}).length();
    style.bold = bold;
    style.color = {color.r, color.g, color.b, color.a * alpha};
    style.outline = {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * alpha};
    style.alignment = alignment;
    style.wrap = wrap;
    TextRenderer::draw(ctx, text, corners, style);
}

}  // namespace quorvel
