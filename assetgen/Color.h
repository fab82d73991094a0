/*
 * Supplies the generators' colour value, helpers that derive one colour from another, and the
 * named palette. Nothing here clamps, so keeping channels in range is up to the caller.
 */
#pragma once
// Straight (non-premultiplied) colours with channels 0..1, and the art palette.

#include <algorithm>
#include <cstdint>

namespace assetgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// Takes 0xRRGGBB: 0xFF9EBB splits into 255, 158, 187 and gives about 1, 0.62, 0.73.
constexpr Rgba hex(uint32_t rgb, float a = 1.0f) {
    return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f,
            float(rgb & 255) / 255.0f, a};
}

// Alpha is blended too. From 0.2 to 0.6 at t = 0.25 gives 0.3, and t outside 0..1 runs past the
// ends.
inline Rgba mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

// The outline tone: the fill at a fraction of its brightness.
inline Rgba shade(Rgba c, float k = 0.6f) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

inline Rgba withAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}

namespace pal {
constexpr Rgba cream = hex(0xFFF4E6);
constexpr Rgba peach = hex(0xFFD6C2);
constexpr Rgba pink = hex(0xFF9EBB);
constexpr Rgba rose = hex(0xF26D8F);
constexpr Rgba lavender = hex(0xC9B6F2);
constexpr Rgba purple = hex(0x9A7FD9);
constexpr Rgba mint = hex(0xA8E6CF);
constexpr Rgba teal = hex(0x5CC6B5);
constexpr Rgba sky = hex(0x9AD7F5);
constexpr Rgba blue = hex(0x5AAEE8);
constexpr Rgba butter = hex(0xFFE38A);
constexpr Rgba orange = hex(0xFFB870);
constexpr Rgba brown = hex(0xA5714B);
constexpr Rgba white = hex(0xFFFFFF);
}  // namespace pal

}  // namespace assetgen
