#pragma once
// Font files that come with the game's resources, for builds without a font configuration (the
// browser). A list names one face per script:
//   { "latin": { "regular": "fonts/DejaVuSans.ttf", "bold": "fonts/DejaVuSans-Bold.ttf" },
//     "thai":  { "regular": "fonts/Loma.ttf" },
//     "cjk":   { "regular": "fonts/wqy-microhei.ttc", "index": 0, "later": true } }
// A face without "bold" is thickened when bold is asked. A "later" file is not in the first
// download: it is asked for (once) when a text first needs it, and used from the first text
// after it has arrived; until then the text falls back to a face that is there.

#include "engine/text/FontSource.h"

#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace quorvel {

class BundledFontSource final : public FontSource {
public:
    struct Files {
        // Where a bundled file is now; "" when it is not there (yet).
        std::function<std::string(const std::string& path)> locate;
        // Reads a bundled text file; false when it is missing.
        std::function<bool(const std::string& path, std::string& text)> read;
        // Asks for a listed "later" file; may be empty.
        std::function<void(const std::string& path)> fetch;
        // How many asked-for files have arrived so far; may be empty. Texts already drawn
        // are cached and never ask for a face again, so an arrival alone must count.
        std::function<unsigned()> arrivals;
    };
    explicit BundledFontSource(Files files, std::string listPath = "fonts/fonts.json");
    ~BundledFontSource() override;

    FontFace primary(Script script, bool bold) override;
    bool covers(const FontFace& face, const std::vector<char32_t>& codePoints) override;
    FontFace bestCoverage(const std::vector<char32_t>& codePoints, bool bold) override;
    unsigned generation() const override {
        return generation_ + (files_.arrivals ? files_.arrivals() : 0);
    }

private:
    struct Entry {
        std::string regular, bold;
        int index = 0;
        bool later = false;
        std::string found;  // where the regular file is, once it is there
    };
    void readList();
    // Where the entry's file is now, asking for a missing "later" one once.
    const std::string& locate(Entry& e);
    FontFace faceOf(Entry& e, bool bold);
    TTF_Font* probe(const FontFace& face);

    Files files_;
    std::string listPath_;
    bool listRead_ = false;
    std::map<Script, Entry> entries_;
    std::set<std::string> asked_;
    std::map<FontFace, TTF_Font*> probes_;  // small fonts for asking about glyphs
    bool ttfStarted_ = false;
    unsigned generation_ = 0;
};

}  // namespace quorvel
