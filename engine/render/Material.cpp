/*
 * Builds all three materials on the first call, whatever name it asks for, and shares them
 * afterwards, so equal names yield the same pointer; matching is exact.
 */
#include "engine/render/Material.h"

namespace quorvel {

MaterialPtr Material::named(const std::string& name) {
    static const MaterialPtr normal = std::make_shared<Material>("normal", Mode::Normal);
    static const MaterialPtr additive = std::make_shared<Material>("additive", Mode::Additive);
    static const MaterialPtr wind = std::make_shared<Material>("wind", Mode::Wind);
    if (name == "normal") return normal;
    if (name == "additive") return additive;
    if (name == "wind") return wind;
    return nullptr;
}

}  // namespace quorvel
