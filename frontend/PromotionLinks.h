#pragma once
// The title's ten promotion links, read from "promotions.json" under the resources:
//   { "links": [ "https://…" or null, … ten entries … ] }
// A tile whose entry is null (or a file that does not validate) shows no link at all.

#include <array>
#include <string>

namespace quorvel {

class Resources;

struct PromotionLinks {
    static constexpr size_t kCount = 10;
    std::array<std::string, kCount> links;  // "" where there is none

    // Reads and checks the file; problems are logged with the file and JSON path, and leave
    // the links empty.
    static PromotionLinks load(const Resources& resources);
    const std::string& at(int idx) const;
};

}  // namespace quorvel
