/*
 * Writes pictures, pivot sidecars, sounds and text below one output root and lists what was saved.
 * Each method saves first and adds the relative path afterwards. A failed save returns false,
 * leaves its reason in the shared error and lists nothing.
 */
#include "Context.h"

#include "Output.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace assetgen {

bool Context::sprite(const Image& img, const std::string& path) {
    if (!img.savePng(out_ + "/" + path + ".png", error_)) return false;
    written_.push_back(path + ".png");
    return true;
}

bool Context::sidecar(const std::string& path, float px, float py) {
    if (!writeSidecar(out_ + "/" + path, px, py, error_)) return false;
    written_.push_back(path + ".sprite.json");
    return true;
}

namespace {
// Low byte first, as WAV stores its numbers.
void put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 255));
    s.push_back(char(v >> 8));
}
void put32(std::string& s, uint32_t v) {
    put16(s, uint16_t(v & 0xFFFF));
    put16(s, uint16_t(v >> 16));
}
}  // namespace

bool Context::text(const std::string& content, const std::string& path) {
    if (!writeBytes(out_ + "/" + path, content, error_)) return false;
    written_.push_back(path);
    return true;
}

bool Context::wav(const std::vector<float>& samples, const std::string& path) {
    const uint32_t rate = 44100;
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string b;
    b.reserve(44 + dataBytes);
    b += "RIFF";
    // The size counts what follows this field: 44 header bytes less 8, plus the samples.
    put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, rate);
    put32(b, rate * 2);
    put16(b, 2);
    put16(b, 16);
    b += "data";
    put32(b, dataBytes);
    for (float v : samples) {
        // Clamping comes first, so 1.5 becomes 32767 instead of wrapping round in 16 bits.
        long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        put16(b, uint16_t(int16_t(q)));
    }
    if (!writeBytes(out_ + "/" + path, b, error_)) return false;
    written_.push_back(path);
    return true;
}

}  // namespace assetgen
