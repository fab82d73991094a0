#include "frontend/FrontendTypes.h"

#include "engine/reflect/Registry.h"

namespace quorvel {

void registerFrontendTypes(Registry& r) {
    (void)r;
}

}  // namespace quorvel
