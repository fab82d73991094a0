#pragma once
// Finds the font for a text's script through the build's font source and keeps the opened
// SDL2_ttf fonts, one per (face, pixel size, outline), dropping the least recently used. A
// text no face covers is drawn with the face that has most of it (the digits at least), and
// said once in the log.

#include "engine/text/FontSource.h"

#include <SDL_ttf.h>

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace quorvel {

// The code points of UTF-8 text; malformed bytes read as U+FFFD.
std::vector<char32_t> decodeUtf8(const std::string& text);
// The script that decides the font: Hangul, Kana or Han anywhere → CJK, else Thai → Thai.
Script scriptOf(const std::vector<char32_t>& codePoints);

class FontLibrary {
public:
    static FontLibrary& instance();
    ~FontLibrary();

    FontFace faceFor(const std::string& text, bool bold);
    // Whether some face has every character of `text`.
    bool canDraw(const std::string& text);
    // An opened font, or null. Owned by the library; valid until the next call.
    TTF_Font* font(const FontFace& face, int pixelSize, int outline = 0);
    void clear();
    // Changes when faces became available, so pictures of text made before are made again.
    unsigned generation() const { return source_->generation(); }
    // Tests give the library another source (null: the build's own again).
    void setSource(std::unique_ptr<FontSource> source);
    static constexpr size_t kFontLimit = 32;

private:
    FontLibrary();
    struct Choice {
        FontFace face;
        bool whole = false;  // it has every character
    };
    Choice choose(const std::vector<char32_t>& cps, bool bold);

    std::unique_ptr<FontSource> source_;
    bool ttfOwned_ = false;
    std::set<Script> reported_;  // scripts said in the log to lack a font
    using FontKey = std::tuple<FontFace, int, int>;
    std::list<FontKey> lru_;  // front: most recently used
    std::map<FontKey, std::pair<TTF_Font*, std::list<FontKey>::iterator>> fonts_;
};

}  // namespace quorvel
