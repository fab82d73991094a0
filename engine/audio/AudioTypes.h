#pragma once

namespace quorvel {

class Registry;

// The audio source, for data files.
void registerAudioTypes(Registry& r);

}  // namespace quorvel
