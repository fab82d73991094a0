#pragma once
// Reading the rendered screen back: into a sprite (the photo), into PNG bytes and files.

#include "engine/core/DataError.h"
#include "engine/resources/Sprite.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace quorvel::ScreenCapture {

// Screen pixels with the origin at the lower left, like the game's screen points.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The last rendered frame, or a part of it, as a new sprite whose surface owns the pixels
// (opaque RGBA, pivot at the centre, 100 pixels per world unit). From OnPostRender it holds the
// frame just drawn. A run that does not draw every frame draws this one for the capture (see
// DrawOnDemand); only a run that cannot draw at all gives a black picture of the same size.
// Null when the rectangle is empty or not inside the screen.
// How a host that does not draw its frames draws the one being captured: a World service the
// host sets. `draw` draws the game as it stands and answers that part of it (SDL pixels, origin
// at the top left) as a new RGBA32 surface the caller owns, or null; the host keeps nothing of
// the drawing, so a run that never draws stays as light as it was.
struct DrawOnDemand {
    std::function<SDL_Surface*(int x, int y, int w, int h)> draw;
};

SpritePtr capture();
SpritePtr capture(PixelRect rect);

// PNG bytes of a picture: RGB when it is fully opaque, RGBA otherwise. Empty on failure.
std::vector<uint8_t> encodePng(SDL_Surface* surface);
std::vector<uint8_t> encodePng(const Sprite& sprite);

// Writes through a temporary file in the same folder, then renames it over `path`.
bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, DataError& err);
bool writePng(const std::string& path, SDL_Surface* surface, DataError& err);

}  // namespace quorvel::ScreenCapture
