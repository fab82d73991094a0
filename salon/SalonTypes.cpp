#include "salon/SalonTypes.h"

#include "engine/reflect/Registry.h"

namespace quorvel {

void registerSalonTypes(Registry& r) {
    (void)r;
}

}  // namespace quorvel
