#pragma once
// A UI text: drawn with a font that covers its script (Latin, Hangul, Kana and Han, Thai), in
// its RectTransform, wrapped and aligned.

#include "engine/text/TextAnchor.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace quorvel {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 48;  // canvas units
    bool bold = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline
    // Smaller type rather than a word broken or a line cut at the rectangle's edge: the text
    // shows at the largest size up to fontSize at which it fits, down to kSmallest of it.
    static constexpr float kSmallest = 0.5f;
    void drawGraphic(RenderContext& ctx) override;

    // The size it shows at now, in canvas units (fontSize when the text fits at that size).
    float shownSize() const;
    // The text, laid out at `size` in a box of `box` (canvas units), fits in it whole.
    static bool fits(const std::string& text, float size, bool bold, bool wrap, Vec2 box);
    static float fittedSize(const std::string& text, float size, bool bold, bool wrap, Vec2 box);

private:
    mutable std::string fittedText_;
    mutable float fittedFor_ = -1, fitted_ = 0;
    mutable Vec2 fittedBox_{-1, -1};
};

}  // namespace quorvel
