/*
 * Chooses an installed font for a text and opens it through SDL_ttf. A text is decoded, its script
 * picks a preferred family, and fontconfig is asked for that family once per script and weight; if
 * the match lacks one of the characters, a search by coverage takes over. The chosen face then
 * goes to font(), which keeps opened fonts in a map and a recency list that must change together.
 * clear() drops the opened fonts but keeps the face choices.
 */
#include "engine/text/FontLibrary.h"

#include "engine/core/Log.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <algorithm>
#include <cstring>
#include <set>

namespace quorvel {

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        // The top bits of the lead byte give the length: 0xE4 >> 4 is 14, so three bytes. A stray
        // continuation byte such as 0x80 matches no case and gets 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // Checked before the loop, so a sequence cut off at the end of the text is not read past
        // it.
        bool ok = len > 0 && i + size_t(len) <= n;
        // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
        for (int k = 1; ok && k < len; ++k) {
            if ((s[i + size_t(k)] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (s[i + size_t(k)] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a good character after a broken sequence survives: E4
            // 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

namespace {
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
        // One CJK character settles it at once, while Thai is only remembered because CJK may
        // still follow.
        if (isCjk(c)) return Script::Cjk;
        thai = thai || isThai(c);
    }
    return thai ? Script::Thai : Script::Latin;
}

FontLibrary& FontLibrary::instance() {
    static FontLibrary lib;
    return lib;
}

FontLibrary::FontLibrary() {
    fcReady_ = FcInit() == FcTrue;
    if (!fcReady_) log::error("fontconfig: cannot read the font configuration");
}

FontLibrary::~FontLibrary() {
    // Fontconfig objects have to be released before FcFini, so the charset copies go first.
    clear();
    for (auto& [key, m] : primary_)
        if (m.charset) FcCharSetDestroy(static_cast<FcCharSet*>(m.charset));
    if (fcReady_) FcFini();
}

void FontLibrary::clear() {
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, entry] : fonts_)
        TTF_CloseFont(entry.first);
    fonts_.clear();
    lru_.clear();
    // Set when font() started SDL_ttf itself; if it was already running, it is left running.
    if (ttfOwned_) {
        TTF_Quit();
        ttfOwned_ = false;
    }
}

FontLibrary::Match FontLibrary::matchFamily(const char* family, bool bold) {
    Match m;
    if (!fcReady_) return m;
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    FcPattern* found = FcFontMatch(nullptr, p, &result);
    FcPatternDestroy(p);
    if (!found) return m;
    // FcFontMatch returns the nearest font even when the family is not installed, so the names are
    // compared and a substitute leaves the match empty.
    bool sameFamily = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) sameFamily = true;
    FcChar8* file = nullptr;
    if (sameFamily && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to the pattern, so it is copied before the pattern is destroyed.
        m.face.file = reinterpret_cast<const char*>(file);
        int index = 0, weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
        m.face.index = index;
        // Bold is imitated when it was asked for but the matched file is lighter than demibold.
        m.face.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
        // The match keeps its own reference to the charset, which outlives the pattern and is
        // given back in the destructor.
        FcCharSet* cs = nullptr;
        if (FcPatternGetCharSet(found, FC_CHARSET, 0, &cs) == FcResultMatch)
            m.charset = FcCharSetCopy(cs);
    }
    FcPatternDestroy(found);
    return m;
}

bool FontLibrary::covers(const Match& m, const std::vector<char32_t>& cps) const {
    // An empty match covers nothing, which sends faceFor to the fallback. A match without a
    // charset is taken to cover everything.
    if (m.face.file.empty()) return false;
    if (!m.charset) return true;
    auto* cs = static_cast<FcCharSet*>(m.charset);
    for (char32_t c : cps)
        if (c >= 0x20 && !FcCharSetHasChar(cs, FcChar32(c))) return false;
    return true;
}

FontFace FontLibrary::fallbackFor(const std::vector<char32_t>& cps, bool bold) {
    // The set sorts and removes duplicates, so "abba" and "ab" share one cache key. Control
    // characters such as line breaks are left out because they need no glyph.
    std::set<char32_t> wanted;
    for (char32_t c : cps)
        if (c >= 0x20) wanted.insert(c);
    std::u32string key(wanted.begin(), wanted.end());
    auto hit = fallback_.find({key, bold});
    if (hit != fallback_.end()) return hit->second;
    FontFace best;
    if (fcReady_) {
        FcCharSet* need = FcCharSetCreate();
        for (char32_t c : wanted)
            FcCharSetAddChar(need, FcChar32(c));
        FcPattern* p = FcPatternCreate();
        FcPatternAddCharSet(p, FC_CHARSET, need);
        FcPatternAddBool(p, FC_SCALABLE, FcTrue);
        FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcConfigSubstitute(nullptr, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult result;
        // The fonts come back with the closest first; FcFalse keeps those that add no new
        // characters.
        FcFontSet* set = FcFontSort(nullptr, p, FcFalse, nullptr, &result);
        size_t bestCount = 0;
        for (int i = 0; set && i < set->nfont; ++i) {
            FcPattern* f = set->fonts[i];
            FcCharSet* cs = nullptr;
            FcChar8* file = nullptr;
            FcBool scalable = FcFalse;
            if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
            if (FcPatternGetBool(f, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
                continue;
            size_t count = wanted.size();
            if (FcPatternGetCharSet(f, FC_CHARSET, 0, &cs) == FcResultMatch)
                count = size_t(FcCharSetIntersectCount(cs, need));
            // Strictly greater, so a tie stays with the closer font. With five characters wanted
            // and counts of 3, 3 and 5, the first is taken, the second passed over, and the third
            // replaces it and ends the search.
            if (count > bestCount) {
                bestCount = count;
                int index = 0, weight = FC_WEIGHT_REGULAR;
                FcPatternGetInteger(f, FC_INDEX, 0, &index);
                FcPatternGetInteger(f, FC_WEIGHT, 0, &weight);
                best = {reinterpret_cast<const char*>(file), index,
                        bold && weight < FC_WEIGHT_DEMIBOLD};
                if (count == wanted.size()) break;
            }
        }
        if (set) FcFontSetDestroy(set);
        FcPatternDestroy(p);
        FcCharSetDestroy(need);
    }
    // An empty result is stored too, so a failed search is not repeated for the same characters.
    fallback_[{key, bold}] = best;
    return best;
}

FontFace FontLibrary::faceFor(const std::string& text, bool bold) {
    std::vector<char32_t> cps = decodeUtf8(text);
    Script script = scriptOf(cps);
    auto key = std::make_pair(script, bold);
    auto it = primary_.find(key);
    if (it == primary_.end()) {
        const char* family = script == Script::Cjk    ? "WenQuanYi Micro Hei"
                             : script == Script::Thai ? "Loma"
                                                      : "DejaVu Sans";
        it = primary_.emplace(key, matchFamily(family, bold)).first;
    }
    if (covers(it->second, cps)) return it->second.face;
    FontFace f = fallbackFor(cps, bold);
    // With no fallback, the primary face is used even though it lacks some characters. It may
    // itself be empty, and font() then returns null.
    return f.file.empty() ? it->second.face : f;
}

TTF_Font* FontLibrary::font(const FontFace& face, int pixelSize, int outline) {
    if (face.file.empty() || pixelSize <= 0) return nullptr;
    FontKey key{face, pixelSize, outline};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        // splice moves the list node without invalidating the iterator stored in the map.
        lru_.splice(lru_.begin(), lru_, it->second.second);
        return it->second.first;
    }
    // Started on first need, which also lets fonts be opened again after clear().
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
    if (face.syntheticBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    // Room is made only after the new font has opened, so a failed open evicts nothing. An evicted
    // font is closed here, which ends the life of a pointer handed out earlier.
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
