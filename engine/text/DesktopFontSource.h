#pragma once
// The desktop's fonts, found through fontconfig: a named family per script (DejaVu Sans,
// WenQuanYi Micro Hei, Loma) and, for text they lack, the installed face with the most of it.

#include "engine/text/FontSource.h"

#include <map>
#include <utility>

namespace quorvel {

class DesktopFontSource final : public FontSource {
public:
    DesktopFontSource();
    ~DesktopFontSource() override;

    FontFace primary(Script script, bool bold) override;
    bool covers(const FontFace& face, const std::vector<char32_t>& codePoints) override;
    FontFace bestCoverage(const std::vector<char32_t>& codePoints, bool bold) override;

private:
    struct Match {
        FontFace face;
        void* charset = nullptr;  // FcCharSet*
    };
    Match matchFamily(const char* family, bool bold);

    bool ready_ = false;
    std::map<std::pair<Script, bool>, FontFace> primary_;
    std::map<FontFace, void*> charsets_;  // of the faces handed out, when known
    std::map<std::pair<std::u32string, bool>, FontFace> best_;
};

}  // namespace quorvel
