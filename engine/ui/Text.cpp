/*
 * Draws a string in its rectangle, shrinking the type when the block would be too large. Drawing
 * asks shownSize for a size in the object's own units, which searches downwards with fits and
 * remembers the answer. The size is then scaled to canvas space, where the corners lie.
 */
#include "engine/ui/Text.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextRenderer.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

bool Text::fits(const std::string& text, float size, bool bold, bool wrap, Vec2 box) {
    if (text.empty()) return true;
    // Laid out at one pixel per canvas unit; a little slack for rounding at other scales.
    int px = std::max(2, int(std::lround(size)));
    Vec2 block = TextRenderer::blockSize(text, px, bold, wrap ? int(box.x * 0.97f) : 0);
    return block.x <= box.x * 0.97f && block.y <= box.y * 1.02f;
}

// Tries sizes 6 % apart: 48, 45.1, 42.4 and so on while above 24. The smallest size is returned
// without a test, so the text may still overflow there.
float Text::fittedSize(const std::string& text, float size, bool bold, bool wrap, Vec2 box) {
    float smallest = size * kSmallest;
    for (float s = size; s > smallest; s *= 0.94f)
        if (fits(text, s, bold, wrap, box)) return s;
    return smallest;
}

float Text::shownSize() const {
    auto* rect = dynamic_cast<const RectTransform*>(&transform());
    if (!rect || text.empty()) return float(fontSize);
    Vec2 box = rect->rectSize();
    // Measuring is costly to repeat per frame, so the last result is kept. The remembered text
    // starts empty and empty text has already returned, so the first call always measures.
    if (text != fittedText_ || float(fontSize) != fittedFor_ || box != fittedBox_) {
        fittedText_ = text;
        fittedFor_ = float(fontSize);
        fittedBox_ = box;
        fitted_ = fittedSize(text, float(fontSize), bold, wrap, box);
    }
    return fitted_;
}

void Text::drawGraphic(RenderContext& ctx) {
    if (text.empty()) return;
    float alpha = inheritedAlpha();
    if (alpha <= 0) return;
    Vec2 corners[4];
    worldCorners(corners);
    TextStyle style;
    // fontSize is in this object's units; the corners are in its canvas's space.
    style.size = shownSize() * transform().localToWorld().applyVector({0, 1}).length();
    style.bold = bold;
    // The group alpha scales text and outline alike, so both fade together.
    style.color = {color.r, color.g, color.b, color.a * alpha};
    style.outline = {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * alpha};
    style.alignment = alignment;
    style.wrap = wrap;
    TextRenderer::draw(ctx, text, corners, style);
}

}  // namespace quorvel
