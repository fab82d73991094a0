#pragma once

namespace quorvel {

class Registry;

// The particle systems and trails, for data files (a second call adds nothing).
void registerParticleTypes(Registry& r);

}  // namespace quorvel
