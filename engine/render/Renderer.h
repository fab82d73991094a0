#pragma once
// The base of the things drawn in the world: a sorting order, a material and its overrides.

#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Behaviour.h"

namespace quorvel {

class Renderer : public Behaviour {
public:
    int sortingOrder = 0;
    MaterialPtr material = Material::named("normal");
    void setPropertyBlock(const MaterialPropertyBlock& b) { block_ = b; }
    void getPropertyBlock(MaterialPropertyBlock& b) const { b = block_; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

private:
    MaterialPropertyBlock block_;
};

}  // namespace quorvel
