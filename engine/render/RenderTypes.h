#pragma once

namespace quorvel {

class Registry;

// Registers the drawing components that registerEngineTypes does not list itself: Text (its
// base Graphic must be registered first).
void registerRenderTypes(Registry& r);

}  // namespace quorvel
