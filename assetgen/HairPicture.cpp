/*
 * Collects the parts of a hairstyle and paints them in one go. Locks merge into a single mass,
 * while strand lines, shines and shade patches wait in lists until render() turns the mass into a
 * distance field, fills and outlines it, and clips the details with that same field. A part shows
 * up only if it was added before render(), and the returned image is the member canvas, which the
 * next render() overwrites.
 */
#include "HairPicture.h"

#include <cmath>

namespace assetgen {

namespace {
const Rgba kFillTop = hex(0xEEEEEE);
const Rgba kFillMid = hex(0xE6E6E6);
const Rgba kFillBottom = hex(0xDDDDDD);
const Rgba kOutline = hex(0xA2A2A2);
const Rgba kShade = hex(0xC4C4C4);
constexpr float kOutlineW = 6;

// Radii along a line that swell in the middle and thin at the ends.
std::vector<float> swell(size_t n, float width, float ends) {
    std::vector<float> r(n);
    for (size_t i = 0; i < n; ++i) {
        // A single point takes t = 0.5, the thick middle, which also avoids 0 / 0.
        float t = n > 1 ? float(i) / float(n - 1) : 0.5f;
        // With width 2.6 and ends 0.35 the radius goes from 0.91 at the tips to 2.6 midway.
        r[i] = width * (ends + (1 - ends) * std::sin(t * kPi));
    }
    return r;
}
}  // namespace

Lock makeLock(int n, const std::function<Vec2(float)>& pos,
              const std::function<float(float)>& rad) {
    Lock l;
    for (int i = 0; i <= n; ++i) {
        // n must be at least 1, since n = 0 would make t 0 / 0.
        float t = float(i) / float(n);
        l.pts.push_back(pos(t));
        l.radii.push_back(rad(t));
    }
    return l;
}

Lock mirrored(const Lock& l) {
    Lock m = l;
    for (Vec2& p : m.pts)
        p.x = -p.x;
    return m;
}

std::vector<Vec2> HairPicture::toCanvas(const std::vector<Vec2>& pts) const {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (Vec2 p : pts)
        out.push_back(P(p));
    return out;
}

void HairPicture::addLock(const Lock& l, float smooth) {
    // The radii need no conversion, because P() only shifts and flips y.
    mass_.add(stroke(toCanvas(l.pts), l.radii), smooth);
}

void HairPicture::strandAlong(const Lock& l, float side, float t0, float t1, float width) {
    std::vector<Vec2> pts;
    size_t n = l.pts.size();
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / float(n - 1);
        if (t < t0 || t > t1) continue;
        // The direction comes from both neighbours, or from one at either end. Its left-hand
        // normal is scaled by the local radius, so side 1 follows the lock's left edge and -1 its
        // right.
        Vec2 d = l.pts[i + 1 < n ? i + 1 : i] - l.pts[i > 0 ? i - 1 : i];
        float len = length(d);
        Vec2 nrm = len > 0 ? Vec2{-d.y / len, d.x / len} : Vec2{1, 0};
        pts.push_back(P(l.pts[i] + nrm * (side * l.radii[i])));
    }
    if (pts.size() >= 2) strands_.push_back({std::move(pts), width, kStrand});
}

void HairPicture::strand(const std::vector<Vec2>& pts, float width) {
    strands_.push_back({toCanvas(pts), width, kStrand});
}

void HairPicture::shine(const std::vector<Vec2>& pts, float width, float alpha) {
    shines_.push_back({toCanvas(pts), width, withAlpha(pal::white, alpha)});
}

const Image& HairPicture::render(float topY, float bottomY) {
    img_.clear({0, 0, 0, 0});
    Paint fill = Paint::linear(P(0, topY), P(0, bottomY),
                               {{0, kFillTop}, {0.55f, kFillMid}, {1, kFillBottom}});
    Grid sdf = mass_.sdf(img_.box(), kOutlineW + 2);
    drawSdf(img_, sdf, outlined(fill, kOutline, kOutlineW));
    // Everything else stays inside the mass, clear of the outline.
    Grid inside = coverageFromSdf(sdf, -2.5f, 1.5f);
    for (const Patch& s : shades_)
        draw(img_, Shape(ellipse(P(s.c), s.rx, s.ry)),
             soft(withAlpha(kShade, s.alpha), std::min(s.rx, s.ry) * 1.2f), &inside);
    for (const Line& l : strands_)
        draw(img_, Shape(stroke(l.pts, swell(l.pts.size(), l.width, 0.35f))), flat(l.color),
             &inside);
    for (const Line& l : shines_)
        draw(img_, Shape(stroke(l.pts, swell(l.pts.size(), l.width, 0.25f))), soft(l.color, 1.5f),
             &inside);
    return img_;
}

}  // namespace assetgen
