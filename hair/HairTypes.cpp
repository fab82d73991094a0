#include "hair/HairTypes.h"

#include "engine/reflect/Registry.h"

namespace quorvel {

void registerHairTypes(Registry& r) {
    (void)r;
}

}  // namespace quorvel
