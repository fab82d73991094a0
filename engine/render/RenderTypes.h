#pragma once

namespace quorvel {

class Registry;

// The cameras and renderers, for data files.
void registerRenderTypes(Registry& r);

}  // namespace quorvel
