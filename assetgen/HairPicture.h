#pragma once
// One hair picture being drawn: its mass (locks and curls joined smoothly), the strand lines,
// shading and shines inside it. Coordinates are head coordinates: origin at the head centre,
// y up, in pixels.

#include "Draw.h"

#include <functional>
#include <vector>

namespace assetgen {

// Canvas size and the head centre's position in it (pixels from the top left).
struct HairFrame {
    int w, h;
    float px, py;
};

// A lock: a centreline with a radius per point.
struct Lock {
    std::vector<Vec2> pts;
    std::vector<float> radii;
};

// Samples n+1 points of a lock from its centreline and radius along t in [0, 1].
Lock makeLock(int n, const std::function<Vec2(float)>& pos, const std::function<float(float)>& rad);
Lock mirrored(const Lock& l);  // across the face's middle

class HairPicture {
public:
    static constexpr Rgba kStrand = hex(0xB8B8B8);

    explicit HairPicture(const HairFrame& f) : frame_(f), img_(f.w, f.h) {}

    const HairFrame& frame() const { return frame_; }
    Vec2 P(Vec2 h) const { return {frame_.px + h.x, frame_.py - h.y}; }  // to canvas pixels
    Vec2 P(float x, float y) const { return P({x, y}); }

    Shape& mass() { return mass_; }
    void addLock(const Lock& l, float smooth);
    void addCircle(Vec2 c, float r, float smooth) { mass_.add(circle(P(c), r), smooth); }
    // Cuts the mass straight across at height y: a blunt end.
    void cutFlat(float y, float smooth) { mass_.clip(halfPlane(P(0, y), {0, 1}), smooth); }

    // A thin line following part of a lock (t0..t1), offset across it by `side` radii.
    void strandAlong(const Lock& l, float side, float t0, float t1, float width = 2.6f);
    void strand(const std::vector<Vec2>& pts, float width = 2.6f);
    void shine(const std::vector<Vec2>& pts, float width, float alpha);
    // A darker soft patch inside the mass, for depth.
    void shadeAt(Vec2 c, float rx, float ry, float alpha) { shades_.push_back({c, rx, ry, alpha}); }

    // Draws everything; the fill's gradient runs from topY to bottomY.
    const Image& render(float topY, float bottomY);

private:
    struct Line {
        std::vector<Vec2> pts;  // canvas pixels
        float width;
        Rgba color;
    };
    struct Patch {
        Vec2 c;
        float rx, ry, alpha;
    };
    std::vector<Vec2> toCanvas(const std::vector<Vec2>& pts) const;

    HairFrame frame_;
    Image img_;
    Shape mass_;
    std::vector<Line> strands_, shines_;
    std::vector<Patch> shades_;
};

}  // namespace assetgen
