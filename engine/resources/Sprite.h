#pragma once
// A picture loaded from resources. Its size in world units is its reference pixel size divided
// by pixelsPerUnit; its pivot is where the object's position sits (0..1 from the lower left).
//
// A picture from a file holds its pixels at the size it is drawn at (the screen's scale) and
// only as long as they are needed: once the renderer has made its texture they are freed,
// unless something has asked for them (surface()); asking again later decodes them again.

#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

struct SDL_Surface;

namespace quorvel {

class Sprite {
public:
    // The part of the picture with visible pixels (alpha 16 or more), as fractions of the
    // picture from its lower left; the whole picture when nothing shows.
    struct Bounds {
        float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    };
    // What a decoder makes: the pixels to draw, and facts about the full-size picture.
    struct Decoded {
        SDL_Surface* pixels = nullptr;
        Bounds bounds;
        bool opaque = false;
        bool placeholder = false;  // the file would not decode: these pixels stand in
    };
    using Decoder = std::function<Decoded()>;
    // Tells the facts of the picture without decoding it, when they are known (false if not).
    using FactsReader = std::function<bool(Bounds&, bool& opaque)>;

    // Takes ownership of `surface` (a picture made in code: its pixels are kept).
    Sprite(std::string path, SDL_Surface* surface, float width, float height);
    // The same, with its facts known (the frame read back: whole and opaque), so no one scans
    // its pixels for them.
    Sprite(std::string path, SDL_Surface* surface, float width, float height, Bounds bounds,
           bool opaque);
    // A picture from a file: `decode` makes its pixels, now or on first use, and again
    // whenever they are wanted after they were freed.
    Sprite(std::string path, Decoder decode, float width, float height, bool decodeNow);
    // The same, under the name the SVG path has always used.
    using Rasteriser = std::function<SDL_Surface*()>;
    Sprite(std::string path, Rasteriser rasterise, float width, float height);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    // Set before the sprite is shared: visibleBounds() and opaque() ask it before decoding.
    void setFactsReader(FactsReader facts) { facts_ = std::move(facts); }
    Sprite& operator=(const Sprite&) = delete;

    const std::string& path() const { return path_; }
    // RGBA at the drawn size; made by the first call. From then on the pixels are kept.
    SDL_Surface* surface() const;
    // The pixels were made at least once (or failed to be).
    bool rasterised() const;
    // The pixels are held in memory now.
    bool holdsPixels() const;
    float width() const { return width_; }  // reference pixels
    float height() const { return height_; }
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    // Stands in for a picture that is missing or broken (found out when it is first decoded).
    mutable bool placeholder = false;
    Vec2 worldSize() const { return {width_ / pixelsPerUnit, height_ / pixelsPerUnit}; }
    Bounds visibleBounds() const;
    // Every pixel has full alpha: drawn without blending when the tint is opaque too.
    bool opaque() const;

    // For the renderer: the pixels to upload (null when there are none), then uploaded()
    // once the texture exists, which frees them unless they are wanted elsewhere.
    SDL_Surface* pixelsForUpload() const;
    void uploaded() const;

    // The renderer keeps its texture here; released with the sprite.
    struct TextureSlot {
        void* texture = nullptr;
        void* renderer = nullptr;
        void (*release)(void*) = nullptr;
    };
    mutable TextureSlot texture;

private:
    void decodeLocked() const;
    void measureLocked() const;

    std::string path_;
    mutable SDL_Surface* surface_ = nullptr;
    Decoder decode_;
    FactsReader facts_;
    mutable bool decoded_ = false;  // a decode was tried
    mutable bool failed_ = false;   // and made nothing: it stays empty
    mutable bool wanted_ = false;   // surface() was asked: keep the pixels
    mutable bool measured_ = false;
    mutable Bounds bounds_;
    mutable bool opaque_ = false;
    mutable std::mutex mutex_;
    float width_ = 0, height_ = 0;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace quorvel
