#pragma once

namespace quorvel {

class Registry;

// The salon's guided objects and scene props.
void registerPropTypes(Registry& r);

}  // namespace quorvel
