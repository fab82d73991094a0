/*
 * Loads fonts through SDL_ttf and turns UTF-8 text into grids of alpha coverage from 0 to 1.
 * Rendering draws white text to a surface and copies out its alpha, a second time without the
 * outline when one is asked for. The outline width is a setting held by the TTF font itself, so
 * measuring and rendering both set it before use. A TextLibrary has to be alive before a font is
 * opened and has to outlast it.
 */
#include "Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace assetgen {

std::unique_ptr<Font> Font::open(const std::string& path, int size, quorvel::DataError& error,
                                 long index) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error.message = path + ": font file is missing (install it with scripts/setup)";
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), size, index);
    if (!f) {
        error.message = path + ": cannot open the font (" + TTF_GetError() + ")";
        return nullptr;
    }
    return std::make_unique<Font>(Key{}, f);
}

Font::~Font() {
    TTF_CloseFont(font_);
}

void Font::setSize(int size) {
    TTF_SetFontSize(font_, size);
}

int Font::width(const std::string& utf8) const {
    int w = 0, h = 0;
    TTF_SetFontOutline(font_, 0);
    TTF_SizeUTF8(font_, utf8.c_str(), &w, &h);
    return w;
}

namespace {
Grid renderRaw(TTF_Font* font, const std::string& utf8, int x, int y, int outline) {
    TTF_SetFontOutline(font, outline);
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontOutline(font, 0);
    if (!raw) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return {};
    // The box grows by the outline on the top and left, so plain and outlined renders at the same
    // x, y line up: at x 0 with outline 16 it starts at -16.
    Grid g({x - outline, y - outline, x - outline + s->w, y - outline + s->h}, 0.0f);
    SDL_LockSurface(s);
    for (int j = 0; j < s->h; ++j) {
        // Rows step by pitch, which may be larger than four bytes times the width.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(j) * size_t(s->pitch);
        for (int i = 0; i < s->w; ++i)
            g.at(g.box.x0 + i, g.box.y0 + j) = float(row[size_t(i) * 4 + 3]) / 255.0f;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return g;
}
}  // namespace

Grid Font::render(const std::string& utf8, int x, int y, int outline) const {
    Grid g = renderRaw(font_, utf8, x, y, outline);
    if (outline <= 0) return g;
    // The library's outline is a ring around the contours; with the glyphs themselves it
    // becomes the letters grown by `outline`.
    Grid plain = renderRaw(font_, utf8, x, y, 0);
    for (int j = plain.box.y0; j < plain.box.y1; ++j)
        for (int i = plain.box.x0; i < plain.box.x1; ++i)
            if (g.contains(i, j)) g.at(i, j) = std::max(g.at(i, j), plain.at(i, j));
    return g;
}

TextLibrary::TextLibrary() {
    ok_ = TTF_Init() == 0;
}
TextLibrary::~TextLibrary() {
    // Quits only after a successful start, because SDL_ttf counts its initialisations.
    if (ok_) TTF_Quit();
}

}  // namespace assetgen
