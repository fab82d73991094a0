/*
 * Gives the destructor that both implementations share its single definition.
 */
#include "engine/resources/DataPackages.h"

namespace quorvel {

DataPackages::~DataPackages() = default;

}  // namespace quorvel
