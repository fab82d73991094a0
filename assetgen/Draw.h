#pragma once
// Painting shapes onto images: fill, darker outline, feathered edges, clipping and soft shadows.

#include "Image.h"
#include "Shape.h"

namespace assetgen {

struct Style {
    Paint fill;
    Rgba outline{0, 0, 0, 0};
    float outlineWidth = 0;  // drawn outside the fill edge
    float opacity = 1;
    float feather = 0;  // soft edge width in pixels (0: crisp, anti-aliased)
};

// A filled shape with the house outline: the fill colour at 60 % brightness.
inline Style outlined(Rgba fill, float width = 6) {
    return {fill, shade(fill), width, 1, 0};
}
inline Style outlined(Paint fill, Rgba outline, float width) {
    return {std::move(fill), outline, width, 1, 0};
}
inline Style flat(Paint fill, float opacity = 1) {
    return {std::move(fill), {}, 0, opacity, 0};
}
inline Style soft(Paint fill, float feather, float opacity = 1) {
    return {std::move(fill), {}, 0, opacity, feather};
}

void draw(Image& img, const Shape& shape, const Style& style, const Grid* clip = nullptr);
// The same from distances already computed (with a margin of at least the outline width + 2).
void drawSdf(Image& img, const Grid& sdf, const Style& style, const Grid* clip = nullptr);
Grid coverageFromSdf(const Grid& sdf, float grow = 0, float feather = 0);

// Coverage (0..1) of a shape grown by `grow` pixels, with an optional feather.
Grid coverage(const Shape& shape, IBox limit, float grow = 0, float feather = 0);
Grid blur(const Grid& g, int radius);  // three box passes, region grows by 3 * radius
Grid shifted(Grid g, int dx, int dy);
// A blurred, offset copy of the shape's silhouette painted in `color`.
void shadow(Image& img, const Shape& shape, Vec2 offset, int blurRadius, Rgba color,
            float grow = 0);

}  // namespace assetgen
