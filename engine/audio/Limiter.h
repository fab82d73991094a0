#pragma once
// The last step of the mix: a peak limiter on the summed float samples. Every clip is
// mastered near full scale, so music under an effect (or two effects) adds up past it; the
// limiter turns the sum down just enough, at once, and lets go over a fraction of a second,
// so single sounds keep their full loudness and nothing clips.

#include <cstddef>

namespace quorvel {

class Limiter {
public:
    // `ceiling` is the highest sample value let through; `releaseSeconds` how long the gain
    // takes to come back (to within 1/e) once the peaks are gone.
    explicit Limiter(int sampleRate, float ceiling = 0.944f, float releaseSeconds = 0.15f);

    // Limits interleaved frames of `channels` samples in place.
    void process(float* samples, size_t frames, int channels);
    float gain() const { return gain_; }
    float ceiling() const { return ceiling_; }

private:
    float ceiling_;
    float release_;  // per-frame step of the gain back towards 1
    float gain_ = 1;
};

}  // namespace quorvel
