#include "tools/ToolTypes.h"

#include "engine/reflect/Registry.h"

namespace quorvel {

void registerToolTypes(Registry& r) {
    (void)r;
}

}  // namespace quorvel
