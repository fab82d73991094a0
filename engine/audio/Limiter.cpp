/*
 * Holds interleaved samples under a ceiling with one gain shared by all channels, which keeps
 * their balance. The gain carries over between process() calls, so consecutive buffers join
 * smoothly.
 */
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

Limiter::Limiter(int sampleRate, float ceiling, float releaseSeconds)
    : ceiling_(ceiling),
      release_(1.0f -
               std::exp(-1.0f / (std::max(sampleRate, 1) * std::max(releaseSeconds, 1e-3f)))) {}

void Limiter::process(float* samples, size_t frames, int channels) {
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * size_t(channels);
        float peak = 0;
        for (int c = 0; c < channels; ++c)
            peak = std::max(peak, std::fabs(frame[c]));
        // Recover first, then never let this frame past the ceiling.
        gain_ += (1.0f - gain_) * release_;
        // With ceiling 0.944, a peak of 2 at gain 1 drops the gain to 0.472 at once.
        if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
        if (gain_ < 1.0f)
            for (int c = 0; c < channels; ++c)
                frame[c] *= gain_;
    }
}

}  // namespace quorvel
