#pragma once
// Finds the installed font for a text's script through fontconfig and keeps the opened
// SDL2_ttf fonts, one per (face, pixel size, outline), dropping the least recently used.

#include <SDL_ttf.h>

#include <list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace quorvel {

struct FontFace {
    std::string file;  // "" when nothing is installed
    int index = 0;     // face inside a collection file
    bool syntheticBold = false;
    bool operator<(const FontFace& o) const {
        return std::tie(file, index, syntheticBold) < std::tie(o.file, o.index, o.syntheticBold);
    }
};

enum class Script { Latin, Cjk, Thai };

// The code points of UTF-8 text; malformed bytes read as U+FFFD.
std::vector<char32_t> decodeUtf8(const std::string& text);
// The script that decides the font: Hangul, Kana or Han anywhere → CJK, else Thai → Thai.
Script scriptOf(const std::vector<char32_t>& codePoints);

class FontLibrary {
public:
    static FontLibrary& instance();
    ~FontLibrary();

    FontFace faceFor(const std::string& text, bool bold);
    // An opened font, or null. Owned by the library; valid until the next call.
    TTF_Font* font(const FontFace& face, int pixelSize, int outline = 0);
    void clear();
    static constexpr size_t kFontLimit = 32;

private:
    FontLibrary();
    struct Match {
        FontFace face;
        void* charset = nullptr;  // FcCharSet*
    };
    Match matchFamily(const char* family, bool bold);
    FontFace fallbackFor(const std::vector<char32_t>& cps, bool bold);
    bool covers(const Match& m, const std::vector<char32_t>& cps) const;

    bool fcReady_ = false;
    bool ttfOwned_ = false;
    std::map<std::pair<Script, bool>, Match> primary_;
    std::map<std::pair<std::u32string, bool>, FontFace> fallback_;
    using FontKey = std::tuple<FontFace, int, int>;
    std::list<FontKey> lru_;  // front: most recently used
    std::map<FontKey, std::pair<TTF_Font*, std::list<FontKey>::iterator>> fonts_;
};

}  // namespace quorvel
