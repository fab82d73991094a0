/*
 * Turns shapes into pixels by way of signed distances, which are negative inside an edge and
 * positive outside. draw has the shape sampled into a Grid, and drawSdf maps each distance to fill
 * and outline coverage and blends the mix into the image. coverage stops at the 0..1 mask, which
 * can serve as a clip or go through blur and shifted to become a shadow. Each Grid carries its own
 * box, so boxes are intersected before pixels are read.
 */
#include "Draw.h"

#include <cmath>

namespace assetgen {

namespace {
// Distance 0 gives 0.5 in both branches. Feather 0 ramps across one pixel; feather 3 ramps from 1
// at -2 to 0 at 2.
float cover(float d, float feather) {
    if (feather <= 0) return clamp01(0.5f - d);
    return smoothstep(feather * 0.5f + 0.5f, -feather * 0.5f - 0.5f, d);
}
}  // namespace

void draw(Image& img, const Shape& shape, const Style& style, const Grid* clip) {
    float ow = style.outline.a > 0 ? style.outlineWidth : 0;
    drawSdf(img, shape.sdf(img.box(), ow + style.feather + 2), style, clip);
}

void drawSdf(Image& img, const Grid& d, const Style& style, const Grid* clip) {
    float ow = style.outline.a > 0 ? style.outlineWidth : 0;
    IBox b = d.box.intersect(img.box());
    if (clip) b = b.intersect(clip->box);
    bool solid = style.fill.solid();
    Rgba fc = style.fill.base();
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
            float dist = d.at(x, y);
            float cf = cover(dist, style.feather);
            float co = ow > 0 ? cover(dist - ow, style.feather) : 0;
            if (cf <= 0 && co <= 0) continue;
            // When cf is 0, fc may still hold an earlier pixel's colour, but fa is then 0 as well,
            // so it adds nothing.
            if (!solid && cf > 0) fc = style.fill.at(float(x) + 0.5f, float(y) + 0.5f);
            // Fill over outline, then the pair over the image.
            float fa = fc.a * cf;
            float oa = style.outline.a * co * (1 - fa);
            float a = fa + oa;
            // Skipping zero alpha also keeps the division below defined.
            if (a <= 0) continue;
            Rgba c{(fc.r * fa + style.outline.r * oa) / a, (fc.g * fa + style.outline.g * oa) / a,
                   (fc.b * fa + style.outline.b * oa) / a, a};
            float k = style.opacity * (clip ? clip->at(x, y) : 1.0f);
            img.blend(x, y, c, k);
        }
    }
}

// Only a positive grow needs more margin, since shrinking reads distances already inside the
// shape.
Grid coverage(const Shape& shape, IBox limit, float grow, float feather) {
    return coverageFromSdf(shape.sdf(limit, std::max(0.0f, grow) + feather + 2), grow, feather);
}

Grid coverageFromSdf(const Grid& sdf, float grow, float feather) {
    Grid d = sdf;
    for (float& v : d.v)
        v = cover(v - grow, feather);
    return d;
}

Grid blur(const Grid& src, int radius) {
    if (radius <= 0 || src.empty()) return src;
    // Each of the three passes spreads values by radius, so the box needs 3 * radius on every
    // side.
    IBox nb = src.box.grow(radius * 3);
    Grid a(nb, 0.0f);
    for (int y = src.box.y0; y < src.box.y1; ++y)
        for (int x = src.box.x0; x < src.box.x1; ++x)
            a.at(x, y) = src.at(x, y);
    Grid b(nb, 0.0f);
    int w = a.width(), h = a.height();
    float inv = 1.0f / float(2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass) {
        for (int j = 0; j < h; ++j) {  // horizontal
            float acc = 0;
            const float* row = &a.v[size_t(j) * size_t(w)];
            float* out = &b.v[size_t(j) * size_t(w)];
            // Starts at -radius so that the running sum is full when i reaches 0. With radius 2,
            // out[0] sums row[0..2] and still divides by 5, as cells beyond the grid count as 0.
            for (int i = -radius; i < w + radius; ++i) {
                int add = i + radius, sub = i - radius - 1;
                if (add >= 0 && add < w) acc += row[add];
                if (sub >= 0 && sub < w) acc -= row[sub];
                if (i >= 0 && i < w) out[i] = acc * inv;
            }
        }
        for (int i = 0; i < w; ++i) {  // vertical
            float acc = 0;
            for (int j = -radius; j < h + radius; ++j) {
                int add = j + radius, sub = j - radius - 1;
                if (add >= 0 && add < h) acc += b.v[size_t(add) * size_t(w) + size_t(i)];
                if (sub >= 0 && sub < h) acc -= b.v[size_t(sub) * size_t(w) + size_t(i)];
                if (j >= 0 && j < h) a.v[size_t(j) * size_t(w) + size_t(i)] = acc * inv;
            }
        }
    }
    return a;
}

Grid shifted(Grid g, int dx, int dy) {
    g.box = {g.box.x0 + dx, g.box.y0 + dy, g.box.x1 + dx, g.box.y1 + dy};
    return g;
}

void shadow(Image& img, const Shape& shape, Vec2 offset, int blurRadius, Rgba color, float grow) {
    // The limit reaches past the image so that parts of the shape outside it can still cast a
    // shadow inwards.
    Grid c = coverage(shape, img.box().grow(blurRadius * 3 + 64), grow);
    c = shifted(blur(c, blurRadius), int(std::lround(offset.x)), int(std::lround(offset.y)));
    img.paint(c, color);
}

}  // namespace assetgen
