#include "salon/PropTypes.h"

#include "engine/reflect/Registry.h"

namespace quorvel {

void registerPropTypes(Registry& r) { (void)r; }

}  // namespace quorvel
