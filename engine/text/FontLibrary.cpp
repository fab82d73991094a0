/*
 * Picks a face for a text and keeps the opened fonts. The text is decoded to code points, their
 * script selects the first face to try, and the font source is asked for a fallback when that face
 * lacks characters. Opened fonts sit in a map beside a list of the same keys ordered by use, and
 * the two have to change together. SDL_ttf is started when a font is first needed and stopped by
 * clear, if it was started here.
 */
#include "engine/text/FontLibrary.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace quorvel {

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The lead byte gives the length and the top bits, and each following byte adds six. E0 B8
        // 81 starts as 0, becomes 0x38, then 0x0E01.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // The length is checked first, so a sequence cut off at the end of the text is not read
        // past it.
        bool ok = len > 0 && i + size_t(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((s[i + size_t(k)] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (s[i + size_t(k)] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skipping a single byte lets decoding resume at the next character: E0 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

namespace {
// The ranges include CJK punctuation and fullwidth forms, so one fullwidth comma is enough to
// select the CJK face.
bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3000 && c <= 0x30FF) ||
           (c >= 0x3130 && c <= 0x318F) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
bool isThai(char32_t c) {
    return c >= 0x0E00 && c <= 0x0E7F;
}
}  // namespace

Script scriptOf(const std::vector<char32_t>& cps) {
    bool thai = false;
    for (char32_t c : cps) {
        if (isCjk(c)) return Script::Cjk;
        thai = thai || isThai(c);
    }
    return thai ? Script::Thai : Script::Latin;
}

const char* scriptName(Script s) {
    switch (s) {
        case Script::Latin:
            return "latin";
        case Script::Cjk:
            return "cjk";
        case Script::Thai:
            return "thai";
    }
    return "latin";
}

FontSource::~FontSource() = default;

FontLibrary& FontLibrary::instance() {
    static FontLibrary lib;
    return lib;
}

FontLibrary::FontLibrary() : source_(makeFontSource()) {}

FontLibrary::~FontLibrary() {
    clear();
}

void FontLibrary::setSource(std::unique_ptr<FontSource> source) {
    clear();
    source_ = source ? std::move(source) : makeFontSource();
    // Scripts that lacked a font before are reported again for the new source.
    reported_.clear();
}

void FontLibrary::clear() {
    for (auto& [key, entry] : fonts_)
        TTF_CloseFont(entry.first);
    fonts_.clear();
    lru_.clear();
    // SDL_ttf counts its starts, so only a start made here is undone, and only after the fonts are
    // closed.
    if (ttfOwned_) {
        TTF_Quit();
        ttfOwned_ = false;
    }
}

FontLibrary::Choice FontLibrary::choose(const std::vector<char32_t>& cps, bool bold) {
    FontFace own = source_->primary(scriptOf(cps), bold);
    if (!own.file.empty() && source_->covers(own, cps)) return {own, true};
    FontFace best = source_->bestCoverage(cps, bold);
    // The face with the most characters may still lack some, so it is checked again before it
    // counts as whole.
    if (!best.file.empty() && source_->covers(best, cps)) return {best, true};
    // No face has all of it: the one with the most, else the script's own, else the Latin
    // face, which has the digits.
    if (!best.file.empty()) return {best, false};
    if (!own.file.empty()) return {own, false};
    return {source_->primary(Script::Latin, bold), false};
}

FontFace FontLibrary::faceFor(const std::string& text, bool bold) {
    std::vector<char32_t> cps = decodeUtf8(text);
    Choice c = choose(cps, bold);
    Script script = scriptOf(cps);
    // The script is inserted only when something is missing, which limits the warning to one text
    // per script.
    if (!c.whole && reported_.insert(script).second)
        log::warn(std::string("text: no font has every character of \"") + text + "\" (" +
                  scriptName(script) + " text); it is drawn with " +
                  (c.face.file.empty() ? std::string("no font at all") : c.face.file));
    return c.face;
}

bool FontLibrary::canDraw(const std::string& text) {
    return choose(decodeUtf8(text), false).whole;
}

TTF_Font* FontLibrary::font(const FontFace& face, int pixelSize, int outline) {
    if (face.file.empty() || pixelSize <= 0) return nullptr;
    FontKey key{face, pixelSize, outline};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        // splice moves the node without invalidating the iterator stored in the map.
        lru_.splice(lru_.begin(), lru_, it->second.second);
        return it->second.first;
    }
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            log::error(std::string("SDL_ttf: cannot start (") + TTF_GetError() + ")");
            return nullptr;
        }
        ttfOwned_ = true;
    }
    TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (!f) {
        log::error(face.file + ": cannot open the font (" + TTF_GetError() + ")");
        return nullptr;
    }
    // Style and outline are settings of the opened font itself, which is why the key holds both:
    // the same file at the same size is opened again for another outline.
    if (face.syntheticBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    // Room is made only after the new font has opened, so a failed open closes nothing. With 32
    // fonts kept, the 33rd closes the one unused the longest.
    while (fonts_.size() >= kFontLimit) {
        auto last = fonts_.find(lru_.back());
        TTF_CloseFont(last->second.first);
        fonts_.erase(last);
        lru_.pop_back();
    }
    lru_.push_front(key);
    fonts_[key] = {f, lru_.begin()};
    return f;
}

}  // namespace quorvel
