/*
 * Draws text as white pictures that are tinted when drawn. The size in screen pixels is worked out
 * from the target rectangle, the laid-out picture is looked up in a cache or rendered with
 * SDL_ttf, and then placed as one quad for the outline and one for the fill. Measuring and
 * wrapping use the same fonts and line layout as drawing. The cache, the picture counter and the
 * font library are shared without locks, so calls must not overlap between threads.
 */
#include "engine/text/TextRenderer.h"

#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderContext.h"
#include "engine/text/FontLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>

namespace quorvel {

namespace {

// Text that would come out larger on screen is drawn at this size and not stretched.
constexpr int kMaxPixelSize = 512;

// Encodes the half-open range from "from" to "to". 0x0E01 takes three bytes: E0, then 0x38 as B8,
// then 1 as 81.
std::string encodeUtf8(const std::vector<char32_t>& cps, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) {
        char32_t c = cps[i];
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Marks that sit on the character before them (Thai vowels and tones, combining accents).
bool isMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E);
}
// Ideographs and kana may break anywhere; Hangul and Latin break between words.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}
// Closing punctuation stays with what it closes.
bool closes(char32_t c) {
    return c == 0x3001 || c == 0x3002 || c == 0xFF0C || c == 0xFF0E || c == 0xFF01 || c == 0xFF1F ||
           c == 0x300D || c == 0xFF09 || c == '.' || c == ',' || c == '!' || c == '?';
}

int widthOf(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    // An empty or unmeasurable string has width 0, so the wrapping takes it as fitting.
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Units that a line may break between: words with their trailing spaces, single ideographs.
std::vector<std::vector<char32_t>> breakUnits(const std::vector<char32_t>& cps) {
    // "Hi, you" gives "Hi, " and "you": the comma joins the word, the space stays with it, and the
    // "y" after a space starts a new unit.
    std::vector<std::vector<char32_t>> units;
    std::vector<char32_t> cur;
    auto flush = [&] {
        if (!cur.empty()) units.push_back(std::move(cur));
        // A moved-from vector has no promised content, so it is cleared before it is used again.
        cur.clear();
    };
    for (char32_t c : cps) {
        if (closes(c) || isMark(c)) {
            // Here cur is empty only at the start or straight after an ideograph. In the second
            // case the mark or closing punctuation joins that ideograph, so no line can break
            // between them.
            if (cur.empty() && !units.empty()) {
                units.back().push_back(c);
                continue;
            }
            cur.push_back(c);
            continue;
        }
        if (breaksAnywhere(c)) {
            flush();
            units.push_back({c});
            continue;
        }
        if (!cur.empty() && cur.back() == ' ' && c != ' ') flush();
        cur.push_back(c);
    }
    flush();
    return units;
}

// Greedy wrapping of one paragraph; a unit wider than the line is split between characters.
void wrapParagraph(TTF_Font* font, const std::vector<char32_t>& cps, int maxWidth,
                   std::vector<std::string>& out) {
    std::string line;
    // Trailing spaces do not count. At 10 pixels a character and a width of 50, "abcde " still
    // fits.
    auto fits = [&](const std::string& s) { return widthOf(font, trimRight(s)) <= maxWidth; };
    for (const auto& unit : breakUnits(cps)) {
        std::string piece = encodeUtf8(unit, 0, unit.size());
        if (fits(line + piece)) {
            line += piece;
            continue;
        }
        // The current line is finished before the unit is tried alone. With the same numbers, "ab
        // cdef" would need 70 pixels, so "ab" goes out and "cdef" starts the next line.
        if (!line.empty()) out.push_back(trimRight(line));
        line.clear();
        if (fits(piece)) {
            line = piece;
            continue;
        }
        // Too wide on a line of its own: cut it between characters (marks stay on theirs).
        for (size_t start = 0; start < unit.size();) {
            size_t end = start + 1;
            while (end < unit.size() && isMark(unit[end]))
                ++end;
            std::string cluster = encodeUtf8(unit, start, end);
            // A cluster on an empty line is taken even if it is too wide, so each line gets at
            // least one and the loop moves on. At a width of 50, "abcdefg" gives "abcde" and
            // leaves "fg" for the next unit to join.
            if (!line.empty() && !fits(line + cluster)) {
                out.push_back(trimRight(line));
                line.clear();
            }
            line += cluster;
            start = end;
        }
    }
    // Added even when empty, so a blank paragraph keeps its line.
    out.push_back(trimRight(line));
}

// Splits at line breaks and wraps each paragraph. A width of 0 or less, or no font, means no
// wrapping. The result has at least one line: empty text gives one empty line, and "a" with a line
// break after it gives two. Wrapped paragraphs are decoded and encoded again, so malformed bytes
// turn into U+FFFD there, while unwrapped ones keep their bytes.
std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? nl : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (maxWidth > 0 && font)
            wrapParagraph(font, decodeUtf8(para), maxWidth, lines);
        else
            lines.push_back(para);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Copies glyph coverage (alpha) into a white RGBA picture, keeping the stronger of the two.
void stamp(SDL_Surface* dst, SDL_Surface* glyphs, int x0, int y0) {
    // ARGB8888 puts alpha in the top eight bits of each 32-bit pixel, which is what the shift
    // below relies on. The target is RGBA32, a byte order, so its alpha is byte 3 of each pixel.
    SDL_Surface* src = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                           ? glyphs
                           : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return;
    for (int y = 0; y < src->h; ++y) {
        int dy = y0 + y;
        if (dy < 0 || dy >= dst->h) continue;
        auto* s =
            reinterpret_cast<const Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch);
        auto* d = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch;
        for (int x = 0; x < src->w; ++x) {
            int dx = x0 + x;
            if (dx < 0 || dx >= dst->w) continue;
            Uint8 a = Uint8(s[x] >> 24);
            Uint8& da = d[dx * 4 + 3];
            // Where lines overlap the stronger value stays: 100 over 180 leaves 180. Adding them
            // could overflow the byte.
            if (a > da) da = a;
        }
    }
    // Only a converted copy is freed here; the caller still owns glyphs.
    if (src != glyphs) SDL_FreeSurface(src);
}

SDL_Surface* whiteCanvas(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            // Empty pixels are white as well. Linear filtering mixes neighbouring pixels, and
            // black ones would darken the edges of the glyphs.
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = 0;
        }
    }
    return s;
}

// A laid-out text as white pictures (fill, and outline when asked), padded by the outline.
struct TextPicture {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    // The width and height include the padding on both sides: a block 100 wide with a pad of 2 has
    // w 104.
    int w = 0, h = 0, pad = 0;
};

// TextPicture is copied freely and has no destructor, so whoever holds the last copy must call
// this. The pointers are cleared, so a second call on the same object does nothing.
void destroy(TextPicture& p) {
    if (p.fill) SDL_DestroyTexture(p.fill);
    if (p.outline) SDL_DestroyTexture(p.outline);
    p.fill = p.outline = nullptr;
}

// Keeps pictures by key, with a list of the keys ordered by use. Each entry stores its place in
// that list, so a hit moves to the front without a search. Entries and list nodes are added and
// removed in pairs.
class TextCache {
public:
    ~TextCache() { clear(); }
    TextPicture* find(const std::string& key, SDL_Renderer* r) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        // The key does not name the renderer, and a texture works only with the one that made it.
        // A picture from another renderer is dropped and has to be made again.
        if (it->second.picture.renderer != r) {
            erase(it);
            return nullptr;
        }
        lru_.splice(lru_.begin(), lru_, it->second.pos);
        return &it->second.picture;
    }
    // The key must not be present, as after a find that returned null; otherwise the old textures
    // would be lost and the key listed twice. The returned pointer holds until the entry is
    // erased.
    TextPicture* add(const std::string& key, TextPicture p) {
        while (entries_.size() >= TextRenderer::kTextCacheLimit)
            erase(entries_.find(lru_.back()));
        lru_.push_front(key);
        auto& e = entries_[key];
        e.picture = p;
        e.pos = lru_.begin();
        return &e.picture;
    }
    void releaseFor(SDL_Renderer* r) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            // Erasing invalidates the iterator to that entry alone, so the next one is taken
            // first.
            auto next = std::next(it);
            // A null renderer matches every entry, which is how clear empties the cache.
            if (!r || it->second.picture.renderer == r) erase(it);
            it = next;
        }
    }
    void clear() { releaseFor(nullptr); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        TextPicture picture;
        std::list<std::string>::iterator pos;
    };
    void erase(std::unordered_map<std::string, Entry>::iterator it) {
        destroy(it->second.picture);
        lru_.erase(it->second.pos);
        entries_.erase(it);
    }
    std::list<std::string> lru_;
    std::unordered_map<std::string, Entry> entries_;
};

TextCache& cache() {
    static TextCache c;
    return c;
}

int outlineWidth(int pixelSize) {
    // Eight percent of the size, but at least one pixel: 40 gives 3.2 and so 3, while 5 gives 0.4
    // and is raised to 1.
    return std::max(1, int(std::lround(pixelSize * 0.08f)));
}

unsigned long long gPicturesMade = 0;

SDL_Texture* upload(SDL_Renderer* r, SDL_Surface* s) {
    // The pictures made on a renderer go with its render system.
    static const bool listening = [] {
        RenderSystem::onRendererReleased([](SDL_Renderer* gone) { cache().releaseFor(gone); });
        return true;
    }();
    (void)listening;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    // Counts attempts: a text with an outline adds two, and a failed creation counts too.
    ++gPicturesMade;
    RenderSystem::noteTextureMade();
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// Renders the lines white; `column` 0, 1, 2 aligns them left, centre, right in the block.
bool makePicture(SDL_Renderer* r, const std::string& text, int pixelSize, bool bold, int wrapWidth,
                 int column, bool withOutline, TextPicture& out) {
    // The lines are rendered first, because the width of the block is known only once the widest
    // is found; then they are stamped into one canvas.
    FontLibrary& lib = FontLibrary::instance();
    FontFace face = lib.faceFor(text, bold);
    TTF_Font* font = lib.font(face, pixelSize);
    if (!font) return false;
    std::vector<std::string> lines = layoutLines(font, text, wrapWidth);
    int skip = TTF_FontLineSkip(font), height = TTF_FontHeight(font);
    std::vector<SDL_Surface*> fills;
    int blockW = 0;
    for (const std::string& l : lines) {
        SDL_Surface* s =
            l.empty() ? nullptr : TTF_RenderUTF8_Blended(font, l.c_str(), {255, 255, 255, 255});
        // Empty lines add a null so that the indexes of fills and lines stay in step.
        fills.push_back(s);
        if (s) blockW = std::max(blockW, s->w);
    }
    int pad = withOutline ? outlineWidth(pixelSize) : 0;
    // The last line takes the font's height and each one before it a full line skip: three lines
    // with a skip of 20 and a height of 18 make 58.
    int blockH = skip * int(lines.size() - 1) + height;
    // With nothing visible to draw no canvas is made and the caller caches nothing.
    bool ok = blockW > 0;
    SDL_Surface* fillPic = ok ? whiteCanvas(blockW + 2 * pad, blockH + 2 * pad) : nullptr;
    SDL_Surface* outlinePic = ok && pad ? whiteCanvas(blockW + 2 * pad, blockH + 2 * pad) : nullptr;
    // This call may close the fill font, since a font is valid only until the next one is asked
    // for. Everything needed from it has been taken by now.
    TTF_Font* outlineFont = pad ? lib.font(face, pixelSize, pad) : nullptr;
    for (size_t i = 0; ok && i < lines.size(); ++i) {
        if (!fills[i]) continue;
        // In a block 100 wide, a line of 60 starts at 0, 20 or 40.
        int x = column == 0 ? 0 : column == 1 ? (blockW - fills[i]->w) / 2 : blockW - fills[i]->w;
        int y = int(i) * skip;
        // The fill is moved in by the pad. Outlined glyphs already carry the extra width on each
        // side, so the outline is stamped without it and the two line up.
        stamp(fillPic, fills[i], x + pad, y + pad);
        if (outlinePic && outlineFont) {
            if (SDL_Surface* o =
                    TTF_RenderUTF8_Blended(outlineFont, lines[i].c_str(), {255, 255, 255, 255})) {
                stamp(outlinePic, o, x, y);
                SDL_FreeSurface(o);
            }
        }
    }
    for (SDL_Surface* s : fills)
        if (s) SDL_FreeSurface(s);
    if (ok) {
        out.renderer = r;
        out.fill = upload(r, fillPic);
        out.outline = outlinePic ? upload(r, outlinePic) : nullptr;
        out.w = fillPic->w;
        out.h = fillPic->h;
        out.pad = pad;
    }
    if (fillPic) SDL_FreeSurface(fillPic);
    if (outlinePic) SDL_FreeSurface(outlinePic);
    // A missing outline texture is not a failure; the text is then drawn with its fill alone.
    return ok && out.fill;
}

}  // namespace

namespace TextRenderer {

std::string fontFor(const std::string& text, bool bold) {
    return FontLibrary::instance().faceFor(text, bold).file;
}

bool canDraw(const std::string& text) {
    return FontLibrary::instance().canDraw(text);
}

Vec2 measure(const std::string& text, int pixelSize, bool bold) {
    FontLibrary& lib = FontLibrary::instance();
    TTF_Font* font = lib.font(lib.faceFor(text, bold), pixelSize);
    int w = 0, h = 0;
    if (!font) return {};
    // The text is measured as one line, without splitting at line breaks. Empty text has no width
    // but keeps the font's height.
    if (!text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return {float(w), float(text.empty() ? TTF_FontHeight(font) : h)};
}

std::vector<std::string> wrapLines(const std::string& text, int pixelSize, bool bold,
                                   int maxWidth) {
    FontLibrary& lib = FontLibrary::instance();
    TTF_Font* font = lib.font(lib.faceFor(text, bold), pixelSize);
    // Without a font the text is still split at line breaks, just not wrapped.
    return layoutLines(font, text, maxWidth);
}

Vec2 blockSize(const std::string& text, int pixelSize, bool bold, int maxWidth) {
    FontLibrary& lib = FontLibrary::instance();
    TTF_Font* font = lib.font(lib.faceFor(text, bold), pixelSize);
    if (!font) return {0, 0};
    // Whole words: a word broken between letters counts as the width it needs unbroken.
    std::vector<std::string> lines = layoutLines(font, text, 0);
    std::vector<std::string> wrapped = layoutLines(font, text, maxWidth);
    int w = 0;
    for (const std::string& l : lines) {
        size_t start = 0;
        while (start < l.size()) {
            size_t end = l.find(' ', start);
            std::string word = l.substr(start, end == std::string::npos ? end : end - start);
            int ww = 0, hh = 0;
            if (!word.empty()) TTF_SizeUTF8(font, word.c_str(), &ww, &hh);
            // The result can be wider than maxWidth. At 10 pixels a character and a width of 50,
            // "abcdefg hi" wraps to "abcde" and "fg hi", yet the width is 70 for the whole word,
            // with the height of two lines.
            w = std::max(w, ww);
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    for (const std::string& l : wrapped) {
        int lw = 0, lh = 0;
        if (!l.empty()) TTF_SizeUTF8(font, l.c_str(), &lw, &lh);
        w = std::max(w, lw);
    }
    int n = std::max<int>(1, int(wrapped.size()));
    return {float(w), float(TTF_FontLineSkip(font) * (n - 1) + TTF_FontHeight(font))};
}

void draw(RenderContext& ctx, const std::string& text, const Vec2 corners[4],
          const TextStyle& style) {
    if (text.empty() || (style.color.a <= 0 && style.outline.a <= 0)) return;
    Affine2 m = ctx.worldToScreen();
    // The corners run from lower left through lower right and upper right to upper left, so 0 to 1
    // is the width and 0 to 3 the height.
    Vec2 s0 = m.apply(corners[0]), s1 = m.apply(corners[1]), s3 = m.apply(corners[3]);
    float wPx = (s1 - s0).length(), hPx = (s3 - s0).length();
    // Corner space per screen pixel, across and up the rectangle.
    Affine2 back = m.inverse();
    // A rectangle without width or height gives no direction to divide by, so a one-pixel step on
    // screen is taken back through the inverse transform. Screen y grows downwards, hence the -1
    // for up.
    Vec2 ux = wPx > 1e-3f ? (corners[1] - corners[0]) / wPx : back.applyVector({1, 0});
    Vec2 uy = hPx > 1e-3f ? (corners[3] - corners[0]) / hPx : back.applyVector({0, -1});
    float unitsPerPixel = uy.length();
    if (unitsPerPixel <= 0) return;
    // A rectangle 2 units high that covers 100 pixels has 0.02 units per pixel, so a style size of
    // 0.4 becomes 20 pixels.
    int pixelSize = int(std::lround(style.size / unitsPerPixel));
    if (pixelSize < 2) return;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    // At least 1, because 0 tells the layout not to wrap.
    int wrapWidth = style.wrap ? std::max(1, int(std::floor(wPx + 0.5f))) : 0;
    // The anchors are numbered row by row, three to a row: MiddleRight is 5, so column 2 and row
    // 1.
    int column = int(style.alignment) % 3, row = int(style.alignment) / 3;
    bool withOutline = style.outline.a > 0;

    // The key holds whatever changes the pixels of the picture. The column belongs to it because
    // lines are aligned inside the picture; the row and the colours only affect placing and
    // tinting, so changing them reuses the same picture.
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pixelSize) + (style.bold ? "b" : "r") + std::to_string(wrapWidth) + "c" +
           std::to_string(column) + (withOutline ? "o" : "");
    // A font that arrived since makes the text's picture again.
    key += "g" + std::to_string(FontLibrary::instance().generation());
    TextPicture* pic = cache().find(key, ctx.sdl());
    if (!pic) {
        TextPicture made;
        if (!makePicture(ctx.sdl(), text, pixelSize, style.bold, wrapWidth, column, withOutline,
                         made)) {
            // The fill may have failed after the outline was made, so what exists is released.
            destroy(made);
            return;
        }
        pic = cache().add(key, made);
    }

    // Where the text block sits in the rectangle, in pixels from its upper left corner; the
    // outline padding hangs outside.
    float innerW = float(pic->w - 2 * pic->pad), innerH = float(pic->h - 2 * pic->pad);
    float x = column == 0 ? 0 : column == 1 ? (wPx - innerW) / 2 : wPx - innerW;
    float y = row == 0 ? 0 : row == 1 ? (hPx - innerH) / 2 : hPx - innerH;
    // Rounding puts the picture a whole number of pixels from the corner, which keeps the glyphs
    // sharp on an upright rectangle. A block 100 wide with a pad of 2, centred in 200, starts at
    // 50 and its picture at 48.
    x = std::round(x) - float(pic->pad);
    y = std::round(y) - float(pic->pad);
    // Turns pixels to the right of and below the upper left corner into corner space; uy points
    // up, so it is subtracted.
    auto at = [&](float px, float py) { return corners[3] + ux * px - uy * py; };
    Vec2 quad[4] = {at(x, y + float(pic->h)), at(x + float(pic->w), y + float(pic->h)),
                    at(x + float(pic->w), y), at(x, y)};
    // The outline goes first so that the fill covers its inner part.
    if (pic->outline && style.outline.a > 0)
        ctx.drawQuad(pic->outline, quad, {0, 0}, {1, 1}, style.outline, Material::Mode::Normal);
    if (style.color.a > 0)
        ctx.drawQuad(pic->fill, quad, {0, 0}, {1, 1}, style.color, Material::Mode::Normal);
}

unsigned long long picturesMade() {
    return gPicturesMade;
}

size_t cachedTextCount() {
    return cache().size();
}

void releaseTextures(SDL_Renderer* renderer) {
    // Null releases the pictures of every renderer.
    cache().releaseFor(renderer);
}

void shutdown() {
    // Textures have to go before their renderer does, so this must run while the renderers still
    // exist. Drawing afterwards fills both caches again.
    cache().clear();
    FontLibrary::instance().clear();
}

}  // namespace TextRenderer

}  // namespace quorvel
