#pragma once
// A picture loaded from resources. Its size in world units is its reference pixel size divided
// by pixelsPerUnit; its pivot is where the object's position sits (0..1 from the lower left).

#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

struct SDL_Surface;

namespace quorvel {

class Sprite {
public:
    // Takes ownership of `surface`.
    Sprite(std::string path, SDL_Surface* surface, float width, float height);
    // A picture made on first use (an SVG rasterised only once something needs its pixels).
    using Rasteriser = std::function<SDL_Surface*()>;
    Sprite(std::string path, Rasteriser rasterise, float width, float height);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& path() const { return path_; }
    // RGBA, possibly at a raster scale; a deferred picture is rasterised by the first call.
    SDL_Surface* surface() const;
    bool rasterised() const;
    float width() const { return width_; }  // reference pixels
    float height() const { return height_; }
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    bool placeholder = false;  // stands in for a picture that is missing or broken
    Vec2 worldSize() const { return {width_ / pixelsPerUnit, height_ / pixelsPerUnit}; }

    // The renderer keeps its texture here; released with the sprite.
    struct TextureSlot {
        void* texture = nullptr;
        void* renderer = nullptr;
        void (*release)(void*) = nullptr;
    };
    mutable TextureSlot texture;

private:
    std::string path_;
    mutable SDL_Surface* surface_ = nullptr;
    mutable Rasteriser rasterise_;
    mutable std::mutex rasterMutex_;
    float width_ = 0, height_ = 0;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace quorvel
