#pragma once

namespace quorvel {

class Registry;

// Registers the drawing components that registerEngineTypes does not: Text (after the engine
// types, since it builds on Graphic).
void registerRenderTypes(Registry& r);

}  // namespace quorvel
