#pragma once
// An RGBA canvas (premultiplied floats inside) that shapes and masks are painted onto.
// Saved as straight-alpha 8-bit PNG.

#include "Color.h"
#include "Grid.h"
#include "Paint.h"

#include "engine/core/DataError.h"

#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace assetgen {

class Image {
public:
    Image() = default;
    Image(int w, int h);

    int width() const { return w_; }
    int height() const { return h_; }
    IBox box() const { return {0, 0, w_, h_}; }

    void clear(Rgba c);
    // Source-over one pixel with a straight colour at a coverage.
    void blend(int x, int y, Rgba c, float coverage);
    // Paints a coverage grid with a paint; an optional clip grid multiplies the coverage.
    void paint(const Grid& coverage, const Paint& p, float opacity = 1, const Grid* clip = nullptr);
    // Source-over another image at (x, y) scaled by `scale`, colours multiplied by `tint`.
    void drawImage(const Image& src, float x, float y, float scale, Rgba tint = {1, 1, 1, 1});

    Rgba get(int x, int y) const;  // straight alpha

    // Writes a PNG atomically; transparent pixels borrow neighbouring colours so filtering
    // at the edges does not pull in black.
    bool savePng(const std::string& path, quorvel::DataError& error) const;
    static std::optional<Image> fromSurface(SDL_Surface* surface);

private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_;  // premultiplied RGBA
};

}  // namespace assetgen
