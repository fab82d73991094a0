#pragma once

namespace quorvel {

class Registry;

// Registers the components of this folder with their fields and methods.
void registerPhotoTypes(Registry& r);

}  // namespace quorvel
