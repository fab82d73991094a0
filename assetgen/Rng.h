/*
 * Steps a 64-bit counter by a fixed odd constant and scrambles it, so the sequence depends only on
 * the seed and the number of calls.
 */
#pragma once
// Fixed-seed generator so every run draws and sounds the same.

#include <cstdint>

namespace assetgen {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 24 bits fit a float exactly, so the result cannot round up to 1.
    float uniform() { return float(next() >> 40) / float(1ull << 24); }  // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    float bipolar() { return uniform() * 2.0f - 1.0f; }

private:
    uint64_t state_;
};

}  // namespace assetgen
