#pragma once
// Where text finds its font files: one seam, two implementations. The desktop asks the
// system's font configuration; a build without one reads a list of font files that come with
// the game's resources. FontLibrary above it opens and keeps the fonts and chooses a fallback
// when a face lacks some of a text's characters.

#include <memory>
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
    bool operator==(const FontFace& o) const = default;
};

enum class Script { Latin, Cjk, Thai };
const char* scriptName(Script s);

class FontSource {
public:
    virtual ~FontSource();
    // The face for text of `script`; file "" when none is there (yet).
    virtual FontFace primary(Script script, bool bold) = 0;
    // Whether `face` has a glyph for every one of `codePoints` (control characters aside).
    virtual bool covers(const FontFace& face, const std::vector<char32_t>& codePoints) = 0;
    // The face that has the most of `codePoints`; file "" when none has any.
    virtual FontFace bestCoverage(const std::vector<char32_t>& codePoints, bool bold) = 0;
    // Goes up whenever a face became available (a font file that arrived later), so answers
    // kept from before are asked again.
    virtual unsigned generation() const { return 0; }
};

// The font source of this build.
std::unique_ptr<FontSource> makeFontSource();

}  // namespace quorvel
