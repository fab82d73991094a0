#pragma once

namespace quorvel {

class Registry;

// The scene's own types (the transforms), for data files.
void registerSceneTypes(Registry& r);

}  // namespace quorvel
