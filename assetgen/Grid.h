/*
 * Stores one float per pixel of a box that may lie anywhere, even at negative coordinates. IBox
 * does the rectangle arithmetic and Grid keeps its values row by row, subtracting the box's corner
 * on each access.
 */
#pragma once
// A rectangle of float values over the canvas pixel grid: signed distances or coverage.

#include <algorithm>
#include <vector>

namespace assetgen {

// Integer pixel box, x1/y1 exclusive.
struct IBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Boxes that do not overlap intersect to one with x1 below x0, which counts as empty here too.
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    IBox intersect(const IBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    IBox unite(const IBox& o) const {
        // Without these checks an empty box at 0, 0 would stretch the result to the origin.
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    IBox grow(int m) const { return {x0 - m, y0 - m, x1 + m, y1 + m}; }
};

struct Grid {
    IBox box;
    std::vector<float> v;

    Grid() = default;
    Grid(IBox b, float init) : box(b) {
        // Resets an inverted box so that width and height cannot be negative.
        if (b.empty()) box = {};
        v.assign(size_t(std::max(0, box.x1 - box.x0)) * size_t(std::max(0, box.y1 - box.y0)), init);
    }
    int width() const { return box.x1 - box.x0; }
    int height() const { return box.y1 - box.y0; }
    bool empty() const { return box.empty(); }
    bool contains(int x, int y) const {
        return x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
    }
    // Does no range check; sample is the reader for positions that may lie outside.
    float& at(int x, int y) { return v[size_t(y - box.y0) * size_t(width()) + size_t(x - box.x0)]; }
    float at(int x, int y) const {
        return v[size_t(y - box.y0) * size_t(width()) + size_t(x - box.x0)];
    }
    float sample(int x, int y, float outside) const { return contains(x, y) ? at(x, y) : outside; }
};

}  // namespace assetgen
