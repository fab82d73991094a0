#include "salon/SalonTypes.h"

#include "engine/reflect/Registry.h"
#include "salon/PropTypes.h"

namespace quorvel {

void registerSalonTypes(Registry& r) { registerPropTypes(r); }

}  // namespace quorvel
