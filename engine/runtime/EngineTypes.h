#pragma once

namespace quorvel {

class Registry;

// Registers the types of every engine module, each through its own registerXTypes, floor by
// floor (a base is registered before the types built on it).
void registerEngineTypes(Registry& r);

}  // namespace quorvel
