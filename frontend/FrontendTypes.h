#pragma once

namespace quorvel {

class Registry;

// Registers the components of this folder with their fields and methods.
void registerFrontendTypes(Registry& r);

}  // namespace quorvel
