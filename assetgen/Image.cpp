/*
 * Holds a canvas of premultiplied float RGBA, composites onto it with source-over, and converts to
 * and from straight 8-bit pixels where SDL takes over. A coverage grid goes through paint, which
 * hands each covered pixel to blend; drawImage resamples another canvas and does the same
 * arithmetic itself, since its samples are already premultiplied. Premultiplied storage lets
 * pixels be summed and averaged without transparent ones tinting the result. On the way out,
 * savePng reads through get, which divides alpha out again, and leaves the file handling to
 * writeAtomically.
 */
#include "Image.h"

#include "Output.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace assetgen {

// Zero fill is transparent black. The sizes are widened before multiplying so that a large canvas
// does not overflow int.
Image::Image(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h) * 4, 0.0f) {}

// Overwrites instead of blending, so a colour with zero alpha also wipes the stored colour.
void Image::clear(Rgba c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = c.r * c.a;
        px_[i + 1] = c.g * c.a;
        px_[i + 2] = c.b * c.a;
        px_[i + 3] = c.a;
    }
}

// Pixels off the canvas are ignored. White at coverage 0.5 over opaque black gives a = 0.5, colour
// 1 * 0.5 + 0 * 0.5 = 0.5 and alpha 0.5 + 1 * 0.5 = 1. The product of alpha and coverage must not
// exceed 1, or k turns negative.
void Image::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float a = c.a * coverage;
    if (a <= 0) return;
    float* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
    float k = 1 - a;
    p[0] = c.r * a + p[0] * k;
    p[1] = c.g * a + p[1] * k;
    p[2] = c.b * a + p[2] * k;
    p[3] = a + p[3] * k;
}

void Image::paint(const Grid& coverage, const Paint& p, float opacity, const Grid* clip) {
    // The common box keeps reads inside both grids and writes on the canvas.
    IBox b = coverage.box.intersect(box());
    if (clip) b = b.intersect(clip->box);
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
            float c = coverage.at(x, y) * opacity;
            if (clip) c *= clip->at(x, y);
            if (c <= 0) continue;
            // The paint is sampled at the pixel's centre; its own alpha is multiplied in by blend.
            blend(x, y, p.at(float(x) + 0.5f, float(y) + 0.5f), c);
        }
    }
}

void Image::drawImage(const Image& src, float ox, float oy, float scale, Rgba tint) {
    if (scale <= 0 || src.w_ == 0 || src.h_ == 0) return;
    // Rounding outwards includes partly touched pixels: ox = 10.5 with a source 4 wide at scale
    // 0.5 ends at 12.5, so columns 10 to 12 are visited.
    int x0 = std::max(0, int(std::floor(ox)));
    int y0 = std::max(0, int(std::floor(oy)));
    int x1 = std::min(w_, int(std::ceil(ox + float(src.w_) * scale)));
    int y1 = std::min(h_, int(std::ceil(oy + float(src.h_) * scale)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float acc[4] = {0, 0, 0, 0};
            // When shrinking, one target pixel spans several source pixels, and a 2x2 sample would
            // skip some. At scale 0.25 and ox = 0, column 1 averages source columns 4 to 7.
            if (scale < 1) {
                // Box filter over the source footprint of this pixel.
                int sx0 = int(std::floor((float(x) - ox) / scale));
                int sx1 = int(std::ceil((float(x + 1) - ox) / scale));
                int sy0 = int(std::floor((float(y) - oy) / scale));
                int sy1 = int(std::ceil((float(y + 1) - oy) / scale));
                // Only the loops are clamped; sx0 to sy1 keep their full extent for the divisor. A
                // 4x4 footprint with 8 opaque pixels inside the source yields alpha 8 / 16 = 0.5.
                for (int sy = std::max(0, sy0); sy < std::min(src.h_, sy1); ++sy) {
                    for (int sx = std::max(0, sx0); sx < std::min(src.w_, sx1); ++sx) {
                        const float* s = &src.px_[(size_t(sy) * size_t(src.w_) + size_t(sx)) * 4];
                        for (int k = 0; k < 4; ++k)
                            acc[k] += s[k];
                    }
                }
                // Divide by the whole footprint so edges fade like transparent pixels.
                int total = std::max(1, (sx1 - sx0) * (sy1 - sy0));
                for (float& a : acc)
                    a /= float(total);
            } else {
                // Maps the pixel's centre to source indices, where whole numbers are pixel
                // centres. At scale 2 and ox = 0, column 0 gives fx = -0.25, so ix = -1 and tx =
                // 0.75. At scale 1 with a whole offset tx is 0 and pixels copy exactly.
                float fx = (float(x) + 0.5f - ox) / scale - 0.5f;
                float fy = (float(y) + 0.5f - oy) / scale - 0.5f;
                int ix = int(std::floor(fx)), iy = int(std::floor(fy));
                float tx = fx - float(ix), ty = fy - float(iy);
                for (int j = 0; j < 2; ++j) {
                    for (int i = 0; i < 2; ++i) {
                        int sx = ix + i, sy = iy + j;
                        // Skipped neighbours keep their share of the weight, so borders fade out:
                        // in the example above column 0 contributes just 0.75.
                        if (sx < 0 || sy < 0 || sx >= src.w_ || sy >= src.h_) continue;
                        float wgt = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
                        const float* s = &src.px_[(size_t(sy) * size_t(src.w_) + size_t(sx)) * 4];
                        for (int k = 0; k < 4; ++k)
                            acc[k] += s[k] * wgt;
                    }
                }
            }
            // The samples already contain the source alpha, so colours are multiplied by the tint
            // alone; using a here would apply that alpha twice.
            float a = acc[3] * tint.a;
            if (a <= 0) continue;
            float* d = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
            float k = 1 - a;
            d[0] = acc[0] * tint.r * tint.a + d[0] * k;
            d[1] = acc[1] * tint.g * tint.a + d[1] * k;
            d[2] = acc[2] * tint.b * tint.a + d[2] * k;
            d[3] = a + d[3] * k;
        }
    }
}

// The coordinates must lie on the canvas, as they are not tested here. Zero alpha returns early to
// avoid dividing by zero.
Rgba Image::get(int x, int y) const {
    const float* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

namespace {
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
// Clamping keeps the cast in range and adding 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t to8(float v) {
    return uint8_t(clamp01(v) * 255.0f + 0.5f);
}
}  // namespace

bool Image::savePng(const std::string& path, quorvel::DataError& error) const {
    std::unique_ptr<SDL_Surface, SurfaceFree> s(
        SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) {
        error.message = path + ": cannot create a surface (" + SDL_GetError() + ")";
        return false;
    }
    std::vector<uint8_t> rgba(size_t(w_) * size_t(h_) * 4);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            Rgba c = get(x, y);
            uint8_t* o = &rgba[(size_t(y) * size_t(w_) + size_t(x)) * 4];
            o[0] = to8(c.r);
            o[1] = to8(c.g);
            o[2] = to8(c.b);
            o[3] = to8(c.a);
        }
    }
    // Two passes of colour bleeding into fully transparent pixels.
    std::vector<uint8_t> known(size_t(w_) * size_t(h_));
    // Judged after rounding to 8 bits, so a very faint pixel whose alpha became 0 also takes its
    // neighbours' colour.
    for (size_t i = 0; i < known.size(); ++i)
        known[i] = rgba[i * 4 + 3] != 0;
    for (int pass = 0; pass < 2; ++pass) {
        // Reading the old buffers and writing the copies keeps the result independent of scan
        // order and limits the spread to one pixel per pass. Alpha stays 0.
        std::vector<uint8_t> next = rgba;
        std::vector<uint8_t> nextKnown = known;
        // Columns holding known pixels per row, so empty areas are skipped quickly.
        std::vector<int> lo(size_t(h_), w_), hi(size_t(h_), -1);
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                if (!known[size_t(y) * size_t(w_) + size_t(x)]) continue;
                lo[size_t(y)] = std::min(lo[size_t(y)], x);
                hi[size_t(y)] = x;
            }
        }
        for (int y = 0; y < h_; ++y) {
            // Bleeding reaches one pixel sideways and one row up or down, hence the three rows
            // widened by one. Rows without known pixels hold w and -1, which cannot widen the
            // range.
            int x0 = w_, x1 = -1;
            for (int ny = std::max(0, y - 1); ny <= std::min(h_ - 1, y + 1); ++ny) {
                x0 = std::min(x0, lo[size_t(ny)] - 1);
                x1 = std::max(x1, hi[size_t(ny)] + 1);
            }
            for (int x = std::max(0, x0); x <= std::min(w_ - 1, x1); ++x) {
                size_t i = size_t(y) * size_t(w_) + size_t(x);
                if (known[i]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
                        size_t j = size_t(ny) * size_t(w_) + size_t(nx);
                        if (!known[j]) continue;
                        for (int k = 0; k < 3; ++k)
                            sum[k] += rgba[j * 4 + size_t(k)];
                        ++n;
                    }
                }
                if (n == 0) continue;
                // Adding n / 2 rounds the mean to nearest: a sum of 5 over 2 pixels gives 3.
                for (int k = 0; k < 3; ++k)
                    next[i * 4 + size_t(k)] = uint8_t((sum[k] + n / 2) / n);
                nextKnown[i] = 1;
            }
        }
        rgba.swap(next);
        known.swap(nextKnown);
    }
    SDL_LockSurface(s.get());
    for (int y = 0; y < h_; ++y) {
        // Rows are copied singly because the surface's pitch may be larger than w * 4.
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                    &rgba[size_t(y) * size_t(w_) * 4], size_t(w_) * 4);
    }
    SDL_UnlockSurface(s.get());
    return writeAtomically(
        path,
        [&](const std::string& tmp, quorvel::DataError& err) {
            if (IMG_SavePNG(s.get(), tmp.c_str()) != 0) {
                err.message = path + ": cannot write the PNG (" + IMG_GetError() + ")";
                return false;
            }
            return true;
        },
        error);
}

// Works on a converted copy, so the caller still owns the surface. A null surface or failed
// conversion gives nullopt. Premultiplying drops any colour stored under zero alpha.
std::optional<Image> Image::fromSurface(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    std::unique_ptr<SDL_Surface, SurfaceFree> s(
        SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!s) return std::nullopt;
    Image img(s->w, s->h);
    SDL_LockSurface(s.get());
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* q = row + size_t(x) * 4;
            float a = float(q[3]) / 255.0f;
            float* p = &img.px_[(size_t(y) * size_t(s->w) + size_t(x)) * 4];
            p[0] = float(q[0]) / 255.0f * a;
            p[1] = float(q[1]) / 255.0f * a;
            p[2] = float(q[2]) / 255.0f * a;
            p[3] = a;
        }
    }
    SDL_UnlockSurface(s.get());
    return img;
}

}  // namespace assetgen
