#pragma once
// Changes the playback speed of interleaved PCM by linear interpolation: pitch 2 plays twice
// as fast (half the frames, one octave up). The mixer has no pitch control, so pitched clips
// are played from such a copy.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvel {

enum class SampleFormat { U8, S8, S16, S32, F32 };  // native byte order

size_t sampleBytes(SampleFormat format);

// `pitch` must be > 0. Returns the resampled bytes; empty when the input holds no whole frame.
std::vector<uint8_t> resamplePcm(const uint8_t* data, size_t bytes, SampleFormat format,
                                 int channels, double pitch);

}  // namespace quorvel
