#pragma once

namespace quorvel {

class Registry;

// The skeleton figure, for data files.
void registerSkeletonTypes(Registry& r);

}  // namespace quorvel
