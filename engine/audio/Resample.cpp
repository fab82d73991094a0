/*
 * Resamples PCM by stepping through the input at `pitch` frames per output frame and blending the
 * two frames around each position. resamplePcm checks the arguments, sizes the output and picks
 * the sample type; resampleTyped then does the work for that type, going through double for each
 * sample. Nothing is kept between calls.
 */
#include "engine/audio/Resample.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace quorvel {

namespace {

// Copies through memcpy because the byte buffer need not be aligned for T.
template <typename T>
double readSample(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return double(v);
}

template <typename T>
void writeSample(uint8_t* p, double v) {
    T out;
    if constexpr (std::is_floating_point_v<T>) {
        out = T(v);
    } else {
        // Interpolating between two valid samples stays in range; round to nearest.
        out = T(std::lround(v));
    }
    std::memcpy(p, &out, sizeof out);
}

template <typename T>
void resampleTyped(const uint8_t* in, size_t inFrames, uint8_t* out, size_t outFrames, int channels,
                   double pitch) {
    const size_t frameBytes = sizeof(T) * size_t(channels);
    for (size_t i = 0; i < outFrames; ++i) {
        // Computed afresh from i, so rounding errors do not add up over a long clip. At pitch 0.5,
        // frame 1 gives t = 0.5, a = 0, b = 1, f = 0.5: halfway between the first two frames.
        const double t = double(i) * pitch;
        size_t a = size_t(t);
        if (a >= inFrames) a = inFrames - 1;
        // On the last frame b equals a, so the blend returns that frame whatever f is.
        const size_t b = a + 1 < inFrames ? a + 1 : a;
        const double f = t - double(a);
        for (int c = 0; c < channels; ++c) {
            const double va = readSample<T>(in + a * frameBytes + size_t(c) * sizeof(T));
            const double vb = readSample<T>(in + b * frameBytes + size_t(c) * sizeof(T));
            writeSample<T>(out + i * frameBytes + size_t(c) * sizeof(T), va + (vb - va) * f);
        }
    }
}

}  // namespace

size_t sampleBytes(SampleFormat format) {
    switch (format) {
        case SampleFormat::U8:
        case SampleFormat::S8:
            return 1;
        case SampleFormat::S16:
            return 2;
        case SampleFormat::S32:
        case SampleFormat::F32:
            return 4;
    }
    return 1;
}

std::vector<uint8_t> resamplePcm(const uint8_t* data, size_t bytes, SampleFormat format,
                                 int channels, double pitch) {
    // Written as a negation so that a NaN pitch is refused too.
    if (channels <= 0 || !(pitch > 0)) return {};
    const size_t frameBytes = sampleBytes(format) * size_t(channels);
    // Bytes after the last whole frame are dropped.
    const size_t inFrames = bytes / frameBytes;
    // Must come before the subtraction below, which would wrap around at zero.
    if (inFrames == 0) return {};
    // Last output frame lands on or before the last input frame.
    const size_t outFrames = size_t(std::floor(double(inFrames - 1) / pitch)) + 1;
    std::vector<uint8_t> out(outFrames * frameBytes);
    switch (format) {
        case SampleFormat::U8:
            resampleTyped<uint8_t>(data, inFrames, out.data(), outFrames, channels, pitch);
            break;
        case SampleFormat::S8:
            resampleTyped<int8_t>(data, inFrames, out.data(), outFrames, channels, pitch);
            break;
        case SampleFormat::S16:
            resampleTyped<int16_t>(data, inFrames, out.data(), outFrames, channels, pitch);
            break;
        case SampleFormat::S32:
            resampleTyped<int32_t>(data, inFrames, out.data(), outFrames, channels, pitch);
            break;
        case SampleFormat::F32:
            resampleTyped<float>(data, inFrames, out.data(), outFrames, channels, pitch);
            break;
    }
    return out;
}

}  // namespace quorvel
