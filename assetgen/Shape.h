#pragma once
// Shapes as signed distance fields: primitives (circles, ellipses, rounded rectangles, tapered
// capsules, polygons, thick polylines) combined by union, smooth union, cut and clip. The
// distance gives analytic anti-aliasing and outlines of any width. Coordinates are canvas
// pixels, y down; a pixel's centre is at (x + 0.5, y + 0.5).

#include "Geometry.h"
#include "Grid.h"

#include <memory>
#include <vector>

namespace assetgen {

struct FBox {
    float x0, y0, x1, y1;
};

class Prim {
public:
    virtual ~Prim() = default;
    virtual FBox bounds() const = 0;  // where the distance is <= 0
    virtual float dist(Vec2 p) const = 0;
    // Fills the grid with distances; values beyond `margin` may be left far.
    virtual void fill(Grid& g, float margin) const;
};

using PrimPtr = std::shared_ptr<const Prim>;

PrimPtr circle(Vec2 c, float r);
PrimPtr ellipse(Vec2 c, float rx, float ry, float angle = 0);
PrimPtr roundRect(Vec2 c, float halfW, float halfH, float radius, float angle = 0);
PrimPtr capsule(Vec2 a, Vec2 b, float ra, float rb);
inline PrimPtr capsule(Vec2 a, Vec2 b, float r) {
    return capsule(a, b, r, r);
}
PrimPtr polygon(std::vector<Vec2> pts, float rounding = 0);
PrimPtr halfPlane(Vec2 point, Vec2 outward);  // inside is opposite `outward`
PrimPtr ring(Vec2 c, float r, float halfThickness);
// A thick polyline with a radius per point (round joins and caps).
PrimPtr stroke(std::vector<Vec2> pts, std::vector<float> radii);
PrimPtr stroke(std::vector<Vec2> pts, float radius);
// A polyline that tapers from r0 at the start to r1 at the end (radius varies smoothly).
PrimPtr taperedStroke(const std::vector<Vec2>& pts, float r0, float r1, float rMid = -1);
PrimPtr star(Vec2 c, int points, float rOuter, float rInner, float angle, float rounding = 0);

class Shape {
public:
    Shape() = default;
    explicit Shape(PrimPtr p) { add(std::move(p)); }

    Shape& add(PrimPtr p, float smooth = 0);
    Shape& cut(PrimPtr p, float smooth = 0);
    Shape& clip(PrimPtr p, float smooth = 0);
    Shape& grow(float r) {
        grow_ += r;
        return *this;
    }
    bool empty() const { return ops_.empty(); }

    // Signed distances over the shape's bounds (grown by `margin`), limited to `limit`.
    Grid sdf(IBox limit, float margin) const;

private:
    enum class Op { Add, Cut, Clip };
    struct Entry {
        Op op;
        PrimPtr prim;
        float k;
    };
    std::vector<Entry> ops_;
    float grow_ = 0;
};

}  // namespace assetgen
