#pragma once

namespace quorvel {

class Registry;

// The colliders, for data files.
void registerPhysicsTypes(Registry& r);

}  // namespace quorvel
