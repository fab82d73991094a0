/*
 * Holds a picture's pixels only while something needs them, and shrinks or measures raw pixels. A
 * sprite is either given a surface outright or given a decoder that can make one again after it
 * was freed. The renderer calls pixelsForUpload(), makes its texture, then calls uploaded(), while
 * surface() pins the pixels for good. The pixel state and flags are guarded by mutex_ in the
 * public methods, and the Locked helpers rely on their caller holding it.
 */
#include "engine/resources/Sprite.h"

#include "engine/resources/SpritePixels.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel {

// There is no decoder here, so the pixels could not be made again: they stay until the destructor.
Sprite::Sprite(std::string path, SDL_Surface* surface, float width, float height)
    : path_(std::move(path)),
      surface_(surface),
      decoded_(true),
      wanted_(true),
      width_(width),
      height_(height) {}

Sprite::Sprite(std::string path, SDL_Surface* surface, float width, float height, Bounds bounds,
               bool opaque)
    : Sprite(std::move(path), surface, width, height) {
    // With this set, measureLocked() returns at once and the given facts stand.
    measured_ = true;
    bounds_ = bounds;
    opaque_ = opaque;
}

Sprite::Sprite(std::string path, Decoder decode, float width, float height, bool decodeNow)
    : path_(std::move(path)), decode_(std::move(decode)), width_(width), height_(height) {
    if (decodeNow) {
        std::lock_guard<std::mutex> lock(mutex_);
        decodeLocked();
    }
}

Sprite::Sprite(std::string path, Rasteriser rasterise, float width, float height)
    : Sprite(
          std::move(path),
          [r = std::move(rasterise)]() {
              Decoded d;
              d.pixels = r();
              // Measured while the pixels are at hand, so decodeLocked() can take the facts along
              // with them.
              if (d.pixels) measurePixels(d.pixels, d.bounds, d.opaque);
              return d;
          },
          width, height, false) {}

Sprite::~Sprite() {
    if (texture.release && texture.texture) texture.release(texture.texture);
    if (surface_) SDL_FreeSurface(surface_);
}

// Runs again after the pixels were freed, but a decoder that returned null is not asked a second
// time. The caller must hold mutex_, which is not recursive.
void Sprite::decodeLocked() const {
    if (surface_ || !decode_ || failed_) return;
    Decoded d = decode_();
    decoded_ = true;
    surface_ = d.pixels;
    if (!surface_) {
        failed_ = true;
        return;
    }
    if (d.placeholder) placeholder = true;
    // Facts already known outlive a later decode; only the pixels are replaced.
    if (!measured_) {
        bounds_ = d.bounds;
        opaque_ = d.opaque;
        measured_ = true;
    }
}

// Tries the cheapest source first: known facts, then the facts reader, then a decode. If all fail,
// the defaults stay: whole picture, not opaque.
void Sprite::measureLocked() const {
    if (measured_) return;
    if (!surface_ && facts_ && facts_(bounds_, opaque_)) {
        measured_ = true;
        return;
    }
    decodeLocked();
    // Reached for a surface handed over without facts, which no decoder measured.
    if (!measured_ && surface_) {
        measurePixels(surface_, bounds_, opaque_);
        measured_ = true;
    }
}

SDL_Surface* Sprite::surface() const {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = true;
    decodeLocked();
    return surface_;
}

bool Sprite::rasterised() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decoded_;
}

bool Sprite::holdsPixels() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return surface_ != nullptr;
}

Sprite::Bounds Sprite::visibleBounds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Pixels that were already here may be waiting for upload, so only those decoded by this call
    // may be freed below.
    bool had = surface_ != nullptr;
    measureLocked();
    // Decoded only to be measured: nothing needs the pixels now.
    if (!had && surface_ && decode_ && !wanted_ && !texture.texture) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    return bounds_;
}

bool Sprite::opaque() const {
    std::lock_guard<std::mutex> lock(mutex_);
    measureLocked();
    return opaque_;
}

SDL_Surface* Sprite::pixelsForUpload() const {
    std::lock_guard<std::mutex> lock(mutex_);
    decodeLocked();
    // Settles the facts before uploaded() can free the pixels, so asking for them later needs no
    // new decode.
    measureLocked();
    return surface_;
}

// The pointer from pixelsForUpload() must not be used after this, as its surface may be gone.
void Sprite::uploaded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (surface_ && decode_ && !wanted_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
}

// Averages by area and returns a new surface the caller owns; null means no smaller copy was made.
SDL_Surface* shrinkPixels(SDL_Surface* s, float scale) {
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || scale <= 0 || scale >= 1)
        return nullptr;
    int dw = std::max(1, int(std::lround(float(s->w) * scale)));
    int dh = std::max(1, int(std::lround(float(s->h) * scale)));
    // Each destination pixel covers a span of source pixels; those at its ends count by the
    // share of them it covers.
    struct Tap {
        int index;
        float weight;
    };
    auto taps = [](int src, int dst) {
        std::vector<std::vector<Tap>> out(static_cast<size_t>(dst));
        // Taken from the rounded size, not from `scale`, so the spans cover the source exactly.
        // For 5 pixels to 2 the step is 2.5: the first takes pixels 0 and 1 at 0.4 each and pixel
        // 2 at 0.2.
        double step = double(src) / dst;
        for (int d = 0; d < dst; ++d) {
            double a = d * step, b = (d + 1) * step;
            for (int i = int(std::floor(a)); i < std::min(src, int(std::ceil(b))); ++i) {
                double w = std::min(b, double(i + 1)) - std::max(a, double(i));
                // Drops slivers left by floating-point rounding.
                if (w > 1e-6) out[size_t(d)].push_back({i, float(w / step)});
            }
        }
        return out;
    };
    auto tx = taps(s->w, dw), ty = taps(s->h, dh);
    // Across first, in alpha-weighted colour, so clear pixels lend no colour to the edges.
    std::vector<float> rows(size_t(dw) * size_t(s->h) * 4);
    for (int y = 0; y < s->h; ++y) {
        const auto* src = static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch);
        float* out = &rows[size_t(y) * size_t(dw) * 4];
        for (int x = 0; x < dw; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (const Tap& t : tx[size_t(x)]) {
                const Uint8* p = src + size_t(t.index) * 4;
                float wa = t.weight * float(p[3]);
                r += wa * float(p[0]);
                g += wa * float(p[1]);
                b += wa * float(p[2]);
                a += wa;
            }
            out[x * 4 + 0] = r;
            out[x * 4 + 1] = g;
            out[x * 4 + 2] = b;
            out[x * 4 + 3] = a;
        }
    }
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_RGBA32);
    if (!d) return nullptr;
    for (int y = 0; y < dh; ++y) {
        auto* out = static_cast<Uint8*>(d->pixels) + size_t(y) * size_t(d->pitch);
        for (int x = 0; x < dw; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (const Tap& t : ty[size_t(y)]) {
                const float* p = &rows[(size_t(t.index) * size_t(dw) + size_t(x)) * 4];
                r += t.weight * p[0];
                g += t.weight * p[1];
                b += t.weight * p[2];
                a += t.weight * p[3];
            }
            auto byte = [](float v) { return Uint8(std::clamp(std::lround(v), 0L, 255L)); };
            // Dividing by the summed alpha undoes the weighting. An opaque red pixel averaged with
            // a clear one gives alpha 127.5, stored as 128, and red still 255. A sum of zero
            // cannot be divided by.
            if (a > 0) {
                out[x * 4 + 0] = byte(r / a);
                out[x * 4 + 1] = byte(g / a);
                out[x * 4 + 2] = byte(b / a);
            } else {
                out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = 0;
            }
            out[x * 4 + 3] = byte(a);
        }
    }
    return d;
}

void measurePixels(SDL_Surface* s, Sprite::Bounds& bounds, bool& opaque) {
    // Set first, so each early return leaves the whole picture, not opaque.
    bounds = {};
    opaque = false;
    if (!s || s->w <= 0 || s->h <= 0 || s->format->BytesPerPixel != 4) return;
    if (SDL_LockSurface(s) != 0) return;
    const Uint32 amask = s->format->Amask;
    // Shifted to where alpha sits, so masked pixels compare without shifting each one. With no
    // alpha channel, every pixel counts as visible and opaque.
    const Uint32 threshold = amask ? (Uint32(16) << s->format->Ashift) & amask : 0;
    int minX = s->w, maxX = -1, minY = s->h, maxY = -1;
    bool full = true;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint32*>(s->pixels) + size_t(y) * (s->pitch / 4);
        for (int x = 0; x < s->w; ++x) {
            if (amask && (row[x] & amask) != amask) full = false;
            if (amask && (row[x] & amask) < threshold) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    SDL_UnlockSurface(s);
    opaque = full;
    // maxX is still -1 when nothing shows. Otherwise, in a picture 50 high with visible rows 10 to
    // 29, y0 is 1 - 30/50 = 0.4 and y1 is 1 - 10/50 = 0.8.
    if (maxX >= 0) {
        bounds.x0 = float(minX) / float(s->w);
        bounds.x1 = float(maxX + 1) / float(s->w);
        bounds.y0 = 1.0f - float(maxY + 1) / float(s->h);  // rows run downwards
        bounds.y1 = 1.0f - float(minY) / float(s->h);
    }
}

}  // namespace quorvel
