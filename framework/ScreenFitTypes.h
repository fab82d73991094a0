#pragma once

namespace quorvel {
class Registry;
// Registers the toast, UI motion and screen-fit components.
void registerScreenFitTypes(Registry& r);
}  // namespace quorvel
