#pragma once
// The game's icon ("Icon/quorvel.svg" under the resources), for the window's title bar and
// task switcher.

#include <SDL.h>

namespace quorvel {

class Resources;

// The icon drawn at size x size pixels (RGBA), or null when it is missing. The caller frees it.
SDL_Surface* drawAppIcon(const Resources& resources, int size);
// Puts the icon on the window; a missing icon leaves the window's default.
void setWindowIcon(SDL_Window* window, const Resources& resources);

}  // namespace quorvel
