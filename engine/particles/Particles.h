#pragma once
// Hooks particle systems and trails into the frame, and names their types for data files.

namespace quorvel {

class World;
class Registry;

// Step 8: particle systems advance, then trails note their objects' positions. After every
// physics step: particle trigger checks. Each system's random numbers start from the game's.
// A second call on the same engine does nothing.
void installParticles(World& engine);

}  // namespace quorvel
