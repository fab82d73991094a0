#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string>

namespace quorvel {

// Per-renderer overrides; the game uses one: a whole-renderer tint ("_Color").
class MaterialPropertyBlock {
public:
    void setColor(const std::string& name, Color c) {
        if (name == "_Color") color = c;
    }
    void clear() { color.reset(); }
    std::optional<Color> color;
};

}  // namespace quorvel
