#include "photo/PhotoTypes.h"

#include "engine/reflect/Registry.h"

namespace quorvel {

void registerPhotoTypes(Registry& r) {
    (void)r;
}

}  // namespace quorvel
