#pragma once
// The game's object layers: names with their numbers (0-31) and which layers may touch, read
// once from physics/Layers.json (format in engine/scene/FORMAT.md). Scene files name layers;
// the physics world turns a layer into a Box2D category (1 << layer) and mask.

#include "engine/core/Json.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

class Resources;

class LayerTable {
public:
    static constexpr int kCount = 32;
    static constexpr const char* kFile = "physics/Layers.json";

    // Only "Default" (0); every layer touches every layer.
    LayerTable();

    // Validates a whole document; on the first fault returns false and fills err.
    static bool parse(const Json& doc, const std::string& file, LayerTable& out, DataError& err);
    // Reads kFile from the resource roots. A missing or bad file is logged (file, path, what
    // was expected) and gives the default table.
    static LayerTable load(Resources& resources);

    // -1 for an unknown name.
    int number(const std::string& name) const;
    // "Default, UI, Hair" for error messages.
    std::string names() const;
    // Bit b set when `layer` may touch layer b; all bits for numbers out of range.
    uint32_t mask(int layer) const;
    const std::array<uint32_t, kCount>& masks() const { return masks_; }

private:
    std::vector<std::pair<std::string, int>> names_;
    std::array<uint32_t, kCount> masks_;
};

}  // namespace quorvel
