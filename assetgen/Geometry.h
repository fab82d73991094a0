/*
 * Supplies the plane geometry that shape code builds on: points with their arithmetic,
 * interpolation helpers and Bezier curves. Angles are in radians, and a positive angle turns from
 * +x towards +y, which looks clockwise where y points down. The functions work on values and keep
 * no state; curve samplers return fresh point lists that can go on to rotateAll.
 */
#pragma once
// Points, a small affine transform and curve sampling for building shapes.

#include <cmath>
#include <vector>

namespace assetgen {

constexpr float kPi = 3.14159265358979f;

struct Vec2 {
    float x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline Vec2 operator*(float s, Vec2 a) {
    return {a.x * s, a.y * s};
}
inline float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float length(Vec2 a) {
    return std::sqrt(dot(a, a));
}
// t is not clamped, so values outside 0..1 run past the end points.
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline Vec2 polar(float angle, float r) {
    return {std::cos(angle) * r, std::sin(angle) * r};
}
inline Vec2 rotate(Vec2 p, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}
inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// e0 may be larger than e1, which gives a falling ramp, but equal edges divide by zero.
inline float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Uniform scale, rotation, then translation: placing a part drawn around its own origin.
struct Xform {
    Vec2 origin{0, 0};
    float angle = 0;
    float scale = 1;
    // Scaling comes before the move, so origin itself is not scaled. With origin (10, 0), a
    // quarter turn and scale 2, the point (1, 0) lands on (10, 2).
    Vec2 operator()(Vec2 p) const { return origin + rotate(p * scale, angle); }
    float len(float l) const { return l * scale; }
};

inline Vec2 cubic(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float t) {
    float u = 1 - t;
    return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
}

inline Vec2 quadratic(Vec2 a, Vec2 b, Vec2 c, float t) {
    float u = 1 - t;
    return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

// Samples a cubic bezier into n+1 points.
inline std::vector<Vec2> sampleCubic(Vec2 a, Vec2 b, Vec2 c, Vec2 d, int n) {
    // n must be at least 1, since n = 0 would compute 0 / 0.
    std::vector<Vec2> pts;
    pts.reserve(n + 1);
    for (int i = 0; i <= n; ++i)
        pts.push_back(cubic(a, b, c, d, float(i) / float(n)));
    return pts;
}

inline std::vector<Vec2> rotateAll(std::vector<Vec2> pts, Vec2 centre, float angle) {
    for (Vec2& p : pts)
        p = centre + rotate(p - centre, angle);
    return pts;
}

}  // namespace assetgen
