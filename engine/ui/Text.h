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
    void drawGraphic(RenderContext& ctx) override;
};

}  // namespace quorvel
