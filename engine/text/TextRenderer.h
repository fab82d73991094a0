#pragma once
// Draws text with SDL2_ttf. The font is chosen per text from the scripts it contains, so every
// locale shows; the pictures of laid-out texts are cached (least recently used go first).

#include "engine/core/Math.h"
#include "engine/text/TextAnchor.h"

#include <string>
#include <vector>

struct SDL_Renderer;

namespace quorvel {

class RenderContext;

struct TextStyle {
    float size = 48;  // in the units of `corners` (canvas units or screen pixels)
    bool bold = true;
    Color color = Color::white();
    Color outline{0, 0, 0, 0};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
};

namespace TextRenderer {
// Draws `text` inside the rectangle given by its corners in the context's world space (lower
// left, lower right, upper right, upper left). The size is turned into screen pixels with the
// context's scale, so the glyphs are drawn at the size they show.
void draw(RenderContext& ctx, const std::string& text, const Vec2 corners[4],
          const TextStyle& style);
// The font file chosen for a text ("" when none is installed).
std::string fontFor(const std::string& text, bool bold);
// Whether some font has every character of `text` (else it draws with boxes or gaps).
bool canDraw(const std::string& text);
// Width and height in pixels of one line at a pixel size (for layout and tests).
Vec2 measure(const std::string& text, int pixelSize, bool bold);
// The lines a text breaks into at a pixel size and width (0: no width limit).
std::vector<std::string> wrapLines(const std::string& text, int pixelSize, bool bold, int maxWidth);
// The size in pixels of the block draw() lays out: its widest line and its lines' height.
// A word wider than `maxWidth` makes the block wider than it (it would be broken or cut).
Vec2 blockSize(const std::string& text, int pixelSize, bool bold, int maxWidth);
// How many text pictures have been made since start (a new one may reuse a freed one's
// address, so whoever compares frames by their textures also compares this).
unsigned long long picturesMade();
// How many laid-out texts are cached now, and the most kept.
size_t cachedTextCount();
constexpr size_t kTextCacheLimit = 256;
// Drops the cached pictures made for `renderer` (it is about to go).
void releaseTextures(SDL_Renderer* renderer);
void shutdown();
}  // namespace TextRenderer

}  // namespace quorvel
