#include "framework/FrameworkTypes.h"

#include "engine/reflect/Registry.h"

namespace quorvel {

void registerFrameworkTypes(Registry& r) {
    (void)r;
}

}  // namespace quorvel
