/*
 * Builds small sound files byte by byte and keeps them in a folder that goes away with its owner.
 * Tests make the bytes with wavBytes, or piece by piece with putLe and appendText, then store them
 * through TempDir and hand the returned path to the audio code. readFloats goes the other way and
 * loads what a device recorded.
 */
#pragma once
// Tiny sound files written into a fresh temp folder per test.

#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quorvel::audiotest {

// Appends the lowest bytes of the value, least significant first: 0x1234 in two bytes becomes 34
// 12. The count must be at most 4, the width of the value.
inline void putLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// The closing zero is not written, as chunk marks are exactly four letters.
inline void appendText(std::vector<uint8_t>& out, const char* s) {
    while (*s)
        out.push_back(uint8_t(*s++));
}

// 16-bit PCM; `fmtChannels` lets a test write a broken header.
inline std::vector<uint8_t> wavBytes(int rate, int channels, int frames, int fmtChannels = -1,
                                     double amplitude = 8000) {
    // Only the header's channel field takes this value. The samples and the other sizes follow the
    // real channel count.
    if (fmtChannels < 0) fmtChannels = channels;
    std::vector<uint8_t> data;
    for (int i = 0; i < frames; ++i) {
        const double v = std::sin(2 * 3.14159265358979 * 440.0 * i / rate) * amplitude;
        for (int c = 0; c < channels; ++c)
            putLe(data, uint32_t(int16_t(v)), 2);
    }
    std::vector<uint8_t> out;
    appendText(out, "RIFF");
    // 36 is "WAVE" (4), the whole format chunk (24) and the data chunk's header (8).
    putLe(out, uint32_t(36 + data.size()), 4);
    appendText(out, "WAVE");
    appendText(out, "fmt ");
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, uint32_t(fmtChannels), 2);
    putLe(out, uint32_t(rate), 4);
    putLe(out, uint32_t(rate * channels * 2), 4);
    putLe(out, uint32_t(channels * 2), 2);
    putLe(out, 16, 2);
    appendText(out, "data");
    putLe(out, uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

using Env = quorvel::testing::ScopedEnv;

// What the disk driver recorded: interleaved float samples.
inline std::vector<float> readFloats(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<float> out;
    float v = 0;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v))
        out.push_back(v);
    return out;
}

class TempDir {
public:
    TempDir() : path_(quorvel::testing::freshTestFolder("quorvel-audio")) {}
    ~TempDir() {
        // With an error code remove_all reports failures instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string write(const std::string& file, const std::vector<uint8_t>& bytes) const {
        const auto p = path_ / file;
        // The stream is a temporary, so the file is flushed and closed before its path is
        // returned.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p.string();
    }
    std::string path(const std::string& file) const { return (path_ / file).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace quorvel::audiotest
