/*
 * Checks resamplePcm against short buffers worked out by hand, for slower and faster pitches,
 * three sample formats and input too short for one frame.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/Resample.h"

namespace quorvel {
namespace {

template <typename T>
std::vector<T> run(const std::vector<T>& in, SampleFormat format, int channels, double pitch) {
    // The size goes in as bytes, not samples.
    const auto bytes = resamplePcm(reinterpret_cast<const uint8_t*>(in.data()),
                                   in.size() * sizeof(T), format, channels, pitch);
    std::vector<T> out(bytes.size() / sizeof(T));
    if (!bytes.empty()) std::memcpy(out.data(), bytes.data(), bytes.size());
    return out;
}

TEST(ResampleTest, SlowerInterpolatesEachChannel) {
    // Stereo frames (0, 1000), (100, -1000), (200, 1000).
    const std::vector<int16_t> in{0, 1000, 100, -1000, 200, 1000};
    // Pitch 0.5 reads at frames 0, 0.5, 1, 1.5 and 2, so three frames become five; the left
    // channel's 50 lies midway between 0 and 100.
    EXPECT_EQ(run(in, SampleFormat::S16, 2, 0.5),
              (std::vector<int16_t>{0, 1000, 50, 0, 100, -1000, 150, 0, 200, 1000}));
}

TEST(ResampleTest, FasterSkipsFramesAndKeepsTheEnd) {
    const std::vector<float> in{0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(run(in, SampleFormat::F32, 1, 2.0), (std::vector<float>{0, 2, 4, 6, 8}));
    // The next read would be at 9, past the last index 8.
    EXPECT_EQ(run(in, SampleFormat::F32, 1, 3.0), (std::vector<float>{0, 3, 6}));
    const std::vector<uint8_t> u8{0, 255};
    // 63.75, 127.5 and 191.25 are rounded to nearest, not cut off.
    EXPECT_EQ(run(u8, SampleFormat::U8, 1, 0.25), (std::vector<uint8_t>{0, 64, 128, 191, 255}));
}

TEST(ResampleTest, NoWholeFrameGivesNothing) {
    // One sample is only half a stereo frame.
    const std::vector<int16_t> half{5};
    EXPECT_TRUE(run(half, SampleFormat::S16, 2, 1.5).empty());
}

}  // namespace
}  // namespace quorvel
