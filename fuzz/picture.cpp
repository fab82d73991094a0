// Pictures through the resource layer: the first byte picks PNG or SVG, the rest is the file.
#include "engine/resources/Resources.h"
#include "fuzz/FuzzWorld.h"

#include <SDL.h>

#include <filesystem>

using namespace quorvel;

// Bit 0 of the first byte picks the format and bit 1 also stores the same bytes as the sprite's
// JSON: 3 gives an SVG with JSON, 0 a PNG alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::FuzzWorld& w = fuzz::FuzzWorld::get(false);
    const bool svg = data[0] & 1;
    std::error_code ec;
    // Both names go, or the previous input's picture in the other format could be found instead.
    std::filesystem::remove(w.root() + "/Fuzz/pic.png", ec);
    std::filesystem::remove(w.root() + "/Fuzz/pic.svg", ec);
    w.write(svg ? "Fuzz/pic.svg" : "Fuzz/pic.png", data + 1, size - 1);
    if (data[0] & 2) w.write("Fuzz/pic.sprite.json", data + 1, size - 1);
    Resources& r = w.engine().resources();
    r.clearCache();
    if (SpritePtr s = r.spriteOrPlaceholder("Fuzz/pic")) {
        if (SDL_Surface* surf = s->surface()) {
            // Touches the last pixel byte, so a buffer shorter than its stated size shows up under
            // a sanitizer.
            volatile Uint8 last =
                static_cast<const Uint8*>(surf->pixels)[surf->h * surf->pitch - 1];
            (void)last;
        }
    }
    std::filesystem::remove(w.root() + "/Fuzz/pic.sprite.json", ec);
    return 0;
}
