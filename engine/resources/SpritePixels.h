#pragma once
// Pixel work done once per picture, while it loads: shrinking it to the size it is drawn at,
// and measuring what the renderer and the hair tools want to know about it.

#include "engine/resources/Sprite.h"

struct SDL_Surface;

namespace quorvel {

// `s` (RGBA32) shrunk by `scale` (0 < scale < 1) with each new pixel the alpha-weighted mean
// of the pixels it covers; a new surface, `s` is left alone. Null when it cannot be made.
SDL_Surface* shrinkPixels(SDL_Surface* s, float scale);

// The visible bounds and opacity of an RGBA32 picture.
void measurePixels(SDL_Surface* s, Sprite::Bounds& bounds, bool& opaque);

}  // namespace quorvel
