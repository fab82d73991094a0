/*
 * Finds installed fonts through fontconfig and remembers the answers. A script's own face comes
 * from a fixed family name, and the fallback from ranking the installed faces by how many wanted
 * characters they have. Both leave the chosen face's character set in a shared map, from which
 * coverage is answered without opening a font. The map owns one reference per set and gives it
 * back before fontconfig is shut down.
 */
#include "engine/text/DesktopFontSource.h"

#include "engine/core/Log.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <set>

namespace quorvel {

DesktopFontSource::DesktopFontSource() {
    ready_ = FcInit() == FcTrue;
    if (!ready_) log::error("fontconfig: cannot read the font configuration");
}

DesktopFontSource::~DesktopFontSource() {
    // The sets belong to fontconfig, so they are released before FcFini.
    for (auto& [face, cs] : charsets_)
        FcCharSetDestroy(static_cast<FcCharSet*>(cs));
    if (ready_) FcFini();
}

// FcFontMatch returns the nearest font even when the family is not installed. The family names of
// the result are therefore compared with the wanted one, ignoring case, and a substitute leaves
// the face empty. The caller owns the returned set.
DesktopFontSource::Match DesktopFontSource::matchFamily(const char* family, bool bold) {
    Match m;
    if (!ready_) return m;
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
    bool sameFamily = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) sameFamily = true;
    FcChar8* file = nullptr;
    if (sameFamily && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        m.face.file = reinterpret_cast<const char*>(file);
        int index = 0, weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
        m.face.index = index;
        // A regular face found for a bold request is thickened when drawn; one that is demibold or
        // heavier is used as it is.
        m.face.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
        FcCharSet* cs = nullptr;
        if (FcPatternGetCharSet(found, FC_CHARSET, 0, &cs) == FcResultMatch)
            m.charset = FcCharSetCopy(cs);
    }
    // The file name and set read above belong to this pattern. By now the name has been copied and
    // the set has a reference of its own.
    FcPatternDestroy(found);
    return m;
}

FontFace DesktopFontSource::primary(Script script, bool bold) {
    auto key = std::make_pair(script, bold);
    auto it = primary_.find(key);
    if (it == primary_.end()) {
        const char* family = script == Script::Cjk    ? "WenQuanYi Micro Hei"
                             : script == Script::Thai ? "Loma"
                                                      : "DejaVu Sans";
        Match m = matchFamily(family, bold);
        // If the map already holds a set for this face, emplace does not take the new one, so its
        // reference is released here.
        if (m.charset && !charsets_.emplace(m.face, m.charset).second)
            FcCharSetDestroy(static_cast<FcCharSet*>(m.charset));
        // An empty face is remembered as well, so a missing family is searched for once per
        // weight.
        it = primary_.emplace(key, m.face).first;
    }
    return it->second;
}

bool DesktopFontSource::covers(const FontFace& face, const std::vector<char32_t>& cps) {
    if (face.file.empty()) return false;
    auto it = charsets_.find(face);
    if (it == charsets_.end()) return true;  // nothing known against it
    auto* cs = static_cast<FcCharSet*>(it->second);
    for (char32_t c : cps)
        if (c >= 0x20 && !FcCharSetHasChar(cs, FcChar32(c))) return false;
    return true;
}

FontFace DesktopFontSource::bestCoverage(const std::vector<char32_t>& cps, bool bold) {
    // A set sorts the characters and drops repeats, so texts with the same characters share one
    // answer: "baa" with a line break gets the key "ab".
    std::set<char32_t> wanted;
    for (char32_t c : cps)
        if (c >= 0x20) wanted.insert(c);
    std::u32string key(wanted.begin(), wanted.end());
    auto hit = best_.find({key, bold});
    if (hit != best_.end()) return hit->second;
    FontFace best;
    if (ready_) {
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
        // The fonts come closest match first. Only a higher count replaces the best, so the closer
        // font wins a tie, and a font with none of the characters is not chosen.
        FcFontSet* set = FcFontSort(nullptr, p, FcFalse, nullptr, &result);
        size_t bestCount = 0;
        FcCharSet* bestSet = nullptr;
        for (int i = 0; set && i < set->nfont; ++i) {
            FcPattern* f = set->fonts[i];
            FcCharSet* cs = nullptr;
            FcChar8* file = nullptr;
            FcBool scalable = FcFalse;
            if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
            if (FcPatternGetBool(f, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
                continue;
            // A font that states no character set counts as having everything. No set is stored
            // for it then, and covers accepts a face it has no set for.
            size_t count = wanted.size();
            if (FcPatternGetCharSet(f, FC_CHARSET, 0, &cs) == FcResultMatch)
                count = size_t(FcCharSetIntersectCount(cs, need));
            else
                cs = nullptr;
            if (count > bestCount) {
                bestCount = count;
                bestSet = cs;
                int index = 0, weight = FC_WEIGHT_REGULAR;
                FcPatternGetInteger(f, FC_INDEX, 0, &index);
                FcPatternGetInteger(f, FC_WEIGHT, 0, &weight);
                best = {reinterpret_cast<const char*>(file), index,
                        bold && weight < FC_WEIGHT_DEMIBOLD};
                // No later font can beat a full count, so the search ends here.
                if (count == wanted.size()) break;
            }
        }
        // bestSet points into the font list, so it needs its own reference before the list is
        // destroyed. The check keeps a set already stored for this face from being overwritten.
        if (bestSet && !charsets_.count(best)) charsets_[best] = FcCharSetCopy(bestSet);
        if (set) FcFontSetDestroy(set);
        FcPatternDestroy(p);
        FcCharSetDestroy(need);
    }
    best_[{key, bold}] = best;
    return best;
}

}  // namespace quorvel

namespace quorvel {

std::unique_ptr<FontSource> makeFontSource() {
    return std::make_unique<DesktopFontSource>();
}

}  // namespace quorvel
