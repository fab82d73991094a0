/*
 * Turns geometric primitives into grids of signed distances, negative inside and positive outside,
 * and combines them into shapes. Factory functions wrap each primitive in a shared pointer, and a
 * Shape records these with an operation and a smoothing width. Nothing is evaluated until sdf(),
 * which sizes a region, has each primitive fill a scratch grid, and folds that into the result in
 * the order the operations were added. Filling works in 8x8 blocks so that areas far from an edge
 * cost one sample rather than 64.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Stands for "nothing near" in grids and minimum searches, so canvas coordinates must stay well
// below it.
constexpr float kFar = 1e6f;

// Minimum with a rounded blend where a and b differ by less than k; beyond that it equals
// std::min. The blend is deepest at a == b, where it subtracts k / 4: two zeros with k = 4 give
// -1. k must be above zero because it divides.
float smin(float a, float b, float k) {
    float h = std::max(k - std::fabs(a - b), 0.0f) / k;
    return std::min(a, b) - h * h * k * 0.25f;
}
float smax(float a, float b, float k) {
    return -smin(-a, -b, k);
}

// Rounds outward, with the upper edge exclusive: 1.2 to 3.5 becomes 1 to 5.
IBox toIBox(const FBox& b) {
    return {int(std::floor(b.x0)), int(std::floor(b.y0)), int(std::ceil(b.x1)) + 1,
            int(std::ceil(b.y1)) + 1};
}

// The box starts inverted so the first point sets all four sides; with no points it stays
// inverted.
FBox boundsOf(const std::vector<Vec2>& pts, float pad) {
    FBox b{kFar, kFar, -kFar, -kFar};
    for (Vec2 p : pts) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return {b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad};
}

// Exact distance to a capsule whose radius goes from ra at a to rb at b.
float unevenCapsule(Vec2 p, Vec2 a, Vec2 b, float ra, float rb) {
    p = p - a;
    Vec2 ab = b - a;
    float h = dot(ab, ab);
    float dr = ra - rb;
    if (h <= dr * dr + 1e-4f) {
        // Degenerate: one end swallows the other.
        return std::min(length(p) - ra, length(p - ab) - rb);
    }
    // Coordinates relative to the segment, scaled by 1 / h: x is the offset across it, y runs from
    // 0 at a to 1 at b. The capsule is symmetric about its axis, so the sign of x is dropped.
    Vec2 q{(p.x * ab.y - p.y * ab.x) / h, dot(p, ab) / h};
    q.x = std::fabs(q.x);
    Vec2 c{std::sqrt(h - dr * dr), dr};
    float k = cross(c, q);
    float m = dot(c, q);
    float n = dot(q, q);
    // Picks the nearest part: the round end at a, the round end at b, or else the slanted side.
    // With a = (0,0), b = (10,0), both radii 2 and p = (5,3), the side applies: m = 3, so the
    // distance is 1.
    if (k < 0) return std::sqrt(h * n) - ra;
    if (k > c.x) return std::sqrt(h * (n + 1 - 2 * q.y)) - rb;
    return m - ra;
}

class CirclePrim : public Prim {
public:
    CirclePrim(Vec2 c, float r) : c_(c), r_(r) {}
    FBox bounds() const override { return {c_.x - r_, c_.y - r_, c_.x + r_, c_.y + r_}; }
    float dist(Vec2 p) const override { return length(p - c_) - r_; }

private:
    Vec2 c_;
    float r_;
};

class EllipsePrim : public Prim {
public:
    EllipsePrim(Vec2 c, float rx, float ry, float a)
        : c_(c), rx_(rx), ry_(ry), cos_(std::cos(a)), sin_(std::sin(a)) {}
    FBox bounds() const override {
        // A square of the larger radius covers the ellipse at any angle.
        float r = std::max(rx_, ry_);
        return {c_.x - r, c_.y - r, c_.x + r, c_.y + r};
    }
    // An estimate rather than an exact distance. k0 is 1 on the edge, and dividing by k1 converts
    // the excess to pixels: radii 4 and 2 at (6,0) give 1.5 * 0.5 / 0.375 = 2. Both radii must be
    // non-zero.
    float dist(Vec2 p) const override {
        Vec2 d = p - c_;
        Vec2 q{d.x * cos_ + d.y * sin_, -d.x * sin_ + d.y * cos_};
        float k0 = std::sqrt((q.x * q.x) / (rx_ * rx_) + (q.y * q.y) / (ry_ * ry_));
        float k1 = std::sqrt((q.x * q.x) / (rx_ * rx_ * rx_ * rx_) +
                             (q.y * q.y) / (ry_ * ry_ * ry_ * ry_));
        // At the centre k1 is zero, so the smaller radius is the depth there.
        if (k1 < 1e-8f) return -std::min(rx_, ry_);
        return k0 * (k0 - 1) / k1;
    }

private:
    Vec2 c_;
    float rx_, ry_, cos_, sin_;
};

class RoundRectPrim : public Prim {
public:
    RoundRectPrim(Vec2 c, float hw, float hh, float r, float a)
        : c_(c),
          hw_(hw),
          hh_(hh),
          r_(std::min({r, hw, hh})),
          cos_(std::cos(a)),
          sin_(std::sin(a)) {}
    FBox bounds() const override {
        float e = std::sqrt(hw_ * hw_ + hh_ * hh_);
        return {c_.x - e, c_.y - e, c_.x + e, c_.y + e};
    }
    // Rotates the point into the rectangle's frame, measures to a box shrunk by the corner radius,
    // then subtracts that radius. For half sizes 10 and 5 with radius 2, the point (13,0) gives 5
    // - 2 = 3. The constructor caps the radius at the smaller half size so the inner box cannot
    // turn negative.
    float dist(Vec2 p) const override {
        Vec2 d = p - c_;
        Vec2 q{d.x * cos_ + d.y * sin_, -d.x * sin_ + d.y * cos_};
        float qx = std::fabs(q.x) - (hw_ - r_);
        float qy = std::fabs(q.y) - (hh_ - r_);
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r_;
    }

private:
    Vec2 c_;
    float hw_, hh_, r_, cos_, sin_;
};

class PolygonPrim : public Prim {
public:
    PolygonPrim(std::vector<Vec2> pts, float rounding) : pts_(std::move(pts)), round_(rounding) {}
    FBox bounds() const override { return boundsOf(pts_, round_); }
    // Tracks the squared distance to the nearest edge and takes one root at the end. Needs at
    // least one point. Subtracting round_ pushes the outline outward and rounds its convex
    // corners.
    float dist(Vec2 p) const override {
        size_t n = pts_.size();
        float d = dot(p - pts_[0], p - pts_[0]);
        float s = 1;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            Vec2 e = pts_[j] - pts_[i];
            Vec2 w = p - pts_[i];
            float ee = dot(e, e);
            float t = ee > 0 ? std::clamp(dot(w, e) / ee, 0.0f, 1.0f) : 0;
            Vec2 b = w - e * t;
            d = std::min(d, dot(b, b));
            bool c1 = p.y >= pts_[i].y, c2 = p.y<pts_[j].y, c3 = e.x * w.y> e.y * w.x;
            // Each edge crossed by a horizontal ray from p flips the sign, so an odd count means
            // inside, whichever way the points wind.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d) - round_;
    }

private:
    std::vector<Vec2> pts_;
    float round_;
};

class HalfPlanePrim : public Prim {
public:
    // Normalising n makes dist() come out in pixels; a zero-length normal would divide by zero.
    HalfPlanePrim(Vec2 p, Vec2 n) : p_(p), n_(n * (1.0f / length(n))) {}
    FBox bounds() const override { return {-kFar, -kFar, kFar, kFar}; }
    float dist(Vec2 p) const override { return dot(p - p_, n_); }

private:
    Vec2 p_, n_;
};

class RingPrim : public Prim {
public:
    RingPrim(Vec2 c, float r, float t) : c_(c), r_(r), t_(t) {}
    FBox bounds() const override {
        float e = r_ + t_;
        return {c_.x - e, c_.y - e, c_.x + e, c_.y + e};
    }
    // t_ is half the band's thickness: with r 10 and t 2, a point 13 from the centre is 1 outside,
    // and the centre itself is 8 outside.
    float dist(Vec2 p) const override { return std::fabs(length(p - c_) - r_) - t_; }

private:
    Vec2 c_;
    float r_, t_;
};

class StrokePrim : public Prim {
public:
    StrokePrim(std::vector<Vec2> pts, std::vector<float> radii)
        : pts_(std::move(pts)), radii_(std::move(radii)) {
        // Keeps one radius per point: a short list repeats its last value, an empty one uses 1,
        // and extras are dropped.
        radii_.resize(pts_.size(), radii_.empty() ? 1.0f : radii_.back());
    }
    FBox bounds() const override {
        float r = 0;
        for (float v : radii_)
            r = std::max(r, v);
        return boundsOf(pts_, r);
    }
    float dist(Vec2 p) const override {
        float d = kFar;
        if (pts_.size() == 1) return length(p - pts_[0]) - radii_[0];
        for (size_t i = 0; i + 1 < pts_.size(); ++i)
            d = std::min(d, unevenCapsule(p, pts_[i], pts_[i + 1], radii_[i], radii_[i + 1]));
        return d;
    }
    void fill(Grid& g, float margin) const override {
        // A single point has no segments, so the generic fill samples dist() for it.
        if (pts_.size() == 1) {
            Prim::fill(g, margin);
            return;
        }
        // In 8x8 blocks: the distance at the block centre to each segment bounds the distance
        // anywhere in the block (within half its diagonal), so only the few segments that can
        // be nearest are evaluated per pixel, and blocks far outside are skipped.
        constexpr int kBlock = 8;
        const float half = float(kBlock) * 0.7072f;
        const float skip = margin + half + 1;
        // Cells outside this box are not touched, so the grid must already hold large values, as
        // sdf() arranges.
        IBox sb = toIBox(bounds()).grow(int(std::ceil(margin))).intersect(g.box);
        std::vector<float> segD(pts_.size() - 1);
        std::vector<size_t> near;
        for (int by = sb.y0; by < sb.y1; by += kBlock) {
            for (int bx = sb.x0; bx < sb.x1; bx += kBlock) {
                int ex = std::min(bx + kBlock, sb.x1), ey = std::min(by + kBlock, sb.y1);
                Vec2 c{float(bx + ex) * 0.5f, float(by + ey) * 0.5f};
                float dmin = kFar;
                for (size_t i = 0; i + 1 < pts_.size(); ++i) {
                    segD[i] = unevenCapsule(c, pts_[i], pts_[i + 1], radii_[i], radii_[i + 1]);
                    dmin = std::min(dmin, segD[i]);
                }
                if (dmin > skip) continue;
                // Deep inside, the centre's distance stands for the whole block.
                if (dmin < -skip) {
                    for (int y = by; y < ey; ++y)
                        for (int x = bx; x < ex; ++x)
                            g.at(x, y) = std::min(g.at(x, y), dmin);
                    continue;
                }
                near.clear();
                // Across a block the nearest segment can get farther by half while another gets
                // closer by half, so candidates within twice half, about 11.3 pixels, must be
                // kept.
                for (size_t i = 0; i < segD.size(); ++i)
                    if (segD[i] <= dmin + 2 * half + 0.5f) near.push_back(i);
                for (int y = by; y < ey; ++y) {
                    for (int x = bx; x < ex; ++x) {
                        Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
                        float d = kFar;
                        for (size_t i : near)
                            d = std::min(d, unevenCapsule(p, pts_[i], pts_[i + 1], radii_[i],
                                                          radii_[i + 1]));
                        float& v = g.at(x, y);
                        v = std::min(v, d);
                    }
                }
            }
        }
    }

private:
    std::vector<Vec2> pts_;
    std::vector<float> radii_;
};

}  // namespace

// Unlike the stroke version, this overwrites every cell of the grid.
void Prim::fill(Grid& g, float margin) const {
    // Distances are 1-Lipschitz: a block whose centre is further than margin + half its
    // diagonal from the edge is wholly inside or outside, so one sample does for it.
    constexpr int kBlock = 8;
    // For a margin of 5 this is about 11.66 pixels.
    const float skip = margin + float(kBlock) * 0.7072f + 1;
    for (int by = g.box.y0; by < g.box.y1; by += kBlock) {
        for (int bx = g.box.x0; bx < g.box.x1; bx += kBlock) {
            int ex = std::min(bx + kBlock, g.box.x1), ey = std::min(by + kBlock, g.box.y1);
            float dc = dist({float(bx + ex) * 0.5f, float(by + ey) * 0.5f});
            bool far = std::fabs(dc) > skip;
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x)
                    g.at(x, y) = far ? dc : dist({float(x) + 0.5f, float(y) + 0.5f});
        }
    }
}

PrimPtr circle(Vec2 c, float r) {
    return std::make_shared<CirclePrim>(c, r);
}
PrimPtr ellipse(Vec2 c, float rx, float ry, float angle) {
    return std::make_shared<EllipsePrim>(c, rx, ry, angle);
}
PrimPtr roundRect(Vec2 c, float hw, float hh, float r, float angle) {
    return std::make_shared<RoundRectPrim>(c, hw, hh, r, angle);
}
PrimPtr capsule(Vec2 a, Vec2 b, float ra, float rb) {
    return std::make_shared<StrokePrim>(std::vector<Vec2>{a, b}, std::vector<float>{ra, rb});
}
PrimPtr polygon(std::vector<Vec2> pts, float rounding) {
    return std::make_shared<PolygonPrim>(std::move(pts), rounding);
}
PrimPtr halfPlane(Vec2 point, Vec2 outward) {
    return std::make_shared<HalfPlanePrim>(point, outward);
}
PrimPtr ring(Vec2 c, float r, float t) {
    return std::make_shared<RingPrim>(c, r, t);
}
PrimPtr stroke(std::vector<Vec2> pts, std::vector<float> radii) {
    return std::make_shared<StrokePrim>(std::move(pts), std::move(radii));
}
PrimPtr stroke(std::vector<Vec2> pts, float radius) {
    std::vector<float> r(pts.size(), radius);
    return std::make_shared<StrokePrim>(std::move(pts), std::move(r));
}
// Radii follow the point index, not the length along the line. A negative rMid gives a straight
// taper; with r0 = 2, r1 = 4 and rMid = 6, the halfway radius is 3 + (6 - 3) * 1 = 6.
PrimPtr taperedStroke(const std::vector<Vec2>& pts, float r0, float r1, float rMid) {
    std::vector<float> r(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        float t = pts.size() > 1 ? float(i) / float(pts.size() - 1) : 0;
        if (rMid >= 0) {
            // Swells to rMid in the middle: a lock of hair or a brush stroke.
            float s = std::sin(t * kPi);
            float ends = r0 + (r1 - r0) * t;
            r[i] = ends + (rMid - ends) * s;
        } else {
            r[i] = r0 + (r1 - r0) * t;
        }
    }
    return std::make_shared<StrokePrim>(pts, std::move(r));
}
// Alternates outer and inner vertices, so 5 points make 10 vertices 36 degrees apart. Radii are
// reduced by the rounding because the polygon adds it back, which keeps the tips at ro.
PrimPtr star(Vec2 c, int points, float ro, float ri, float angle, float rounding) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0 ? ro : ri) - rounding;
        pts.push_back(c + polar(angle + float(i) * kPi / float(points), r));
    }
    return std::make_shared<PolygonPrim>(std::move(pts), rounding);
}

// Order matters: a cut or clip affects what was added before it, and later additions are untouched
// by it.
Shape& Shape::add(PrimPtr p, float smooth) {
    ops_.push_back({Op::Add, std::move(p), smooth});
    return *this;
}
Shape& Shape::cut(PrimPtr p, float smooth) {
    ops_.push_back({Op::Cut, std::move(p), smooth});
    return *this;
}
Shape& Shape::clip(PrimPtr p, float smooth) {
    ops_.push_back({Op::Clip, std::move(p), smooth});
    return *this;
}

Grid Shape::sdf(IBox limit, float margin) const {
    // Growing outward moves the edge, so distances must be accurate that much farther out.
    margin += std::max(grow_, 0.0f);
    IBox region;
    float maxK = 0;
    for (const Entry& e : ops_) {
        maxK = std::max(maxK, e.k);
        // Only additions can enlarge the shape; cuts and clips just remove area.
        if (e.op == Op::Add) region = region.unite(toIBox(e.prim->bounds()));
    }
    // Smooth unions bulge past the primitives' bounds, hence the extra room for the largest k.
    region = region.grow(int(std::ceil(margin + maxK + 2))).intersect(limit);
    Grid g(region, kFar);
    if (g.empty()) return g;
    for (const Entry& e : ops_) {
        float m = margin + e.k + 2;
        // A clip must visit the whole region, since cells far outside its primitive have to be
        // pushed outside too. The others can skip cells beyond their own reach.
        IBox r = e.op == Op::Clip
                     ? region
                     : toIBox(e.prim->bounds()).grow(int(std::ceil(m))).intersect(region);
        if (r.empty()) continue;
        Grid t(r, kFar);
        e.prim->fill(t, m);
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                float d = t.at(x, y);
                float& f = g.at(x, y);
                switch (e.op) {
                    case Op::Add:
                        f = e.k > 0 ? smin(f, d, e.k) : std::min(f, d);
                        break;
                    case Op::Cut:
                        // Negating d swaps the primitive's inside and outside: f = -5 with d = -2
                        // becomes 2, outside the result.
                        f = e.k > 0 ? smax(f, -d, e.k) : std::max(f, -d);
                        break;
                    case Op::Clip:
                        f = e.k > 0 ? smax(f, d, e.k) : std::max(f, d);
                        break;
                }
            }
        }
    }
    // Applied after all operations, so where grow() sits among the calls makes no difference; a
    // cell 3 outside with a growth of 4 ends at -1.
    if (grow_ != 0)
        for (float& f : g.v)
            f -= grow_;
    return g;
}

}  // namespace assetgen
