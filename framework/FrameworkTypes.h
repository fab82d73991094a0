#pragma once

namespace quorvel {
class Registry;
// Registers the framework's component types.
void registerFrameworkTypes(Registry& r);
}  // namespace quorvel
