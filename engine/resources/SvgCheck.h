#pragma once
// What the picture library's SVG rasteriser is known to get wrong, found before it runs:
// a gradient of fewer than two stops (it reads past the one stop: random stripes), gradient
// coordinates in bounding-box units written as bare numbers (taken as pixels: drawn flat),
// and <text> and <use> (drawn as nothing).

#include <string>

namespace quorvel {

struct SvgFault {
    int line = 0;        // 1-based line of the element at fault; 0 when there is none
    std::string reason;  // empty when the picture is sound
    explicit operator bool() const { return !reason.empty(); }
};

SvgFault findSvgFault(const std::string& text);

}  // namespace quorvel
