#pragma once
// Hooks particle systems and trails into the frame, and names their types for data files.

namespace quorvel {

class World;
class Registry;

// Step 8: particle systems advance, then trails note their objects' positions. After every
// physics step: particle trigger checks. Seeds particle randomness from the engine's seed.
// A second call on the same engine does nothing.
void installParticles(World& engine);

// Restarts the sequence of particle seeds (the --seed option, tests).
void setParticleSeed(unsigned seed);

}  // namespace quorvel
