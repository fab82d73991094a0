#pragma once

namespace quorvel {

class Registry;

// The animator, for data files.
void registerAnimationTypes(Registry& r);

}  // namespace quorvel
