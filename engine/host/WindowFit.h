#pragma once
// The window's geometry: where it opens, how big the game's picture is inside it, and how
// window points map to the game's screen pixels. Plain arithmetic, so it is tested without
// a display.

#include "engine/core/Math.h"

#include <vector>

namespace quorvel {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

namespace windowfit {

// The art's reference screen: the game never draws larger than this.
inline constexpr int kReferenceWidth = 1280, kReferenceHeight = 1920;
// The smallest window that still shows the game.
inline constexpr int kMinWidth = 128, kMinHeight = 192;

// The largest 2:3 portrait size inside `usable` less a margin (room for the title bar and
// the window's frame), centred in it.
PixelRect openingWindow(PixelRect usable);

// The game's screen for a window of `w` x `h` pixels: the largest exact 2:3 size inside it,
// at most the reference size. Zero when the window is too small to hold any.
Vec2 gameScreenFor(int w, int h);

// Where a `game`-sized picture goes in an output of `w` x `h` pixels: scaled to fit and
// centred (the letterbox). A picture that nearly fits already is shown pixel for pixel, so
// a rounding pixel never resamples the whole frame.
PixelRect letterbox(int w, int h, Vec2 game);

// An output pixel (top-left origin) to the game's screen pixels (bottom-left origin),
// clamped to the screen.
Vec2 outputToGame(float px, float py, PixelRect box, Vec2 game);

// The frame a window manager puts around a window: title bar and edges, in pixels.
struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The window with its frame around it (empty when that does not fit in an int).
PixelRect withFrame(PixelRect inside, Borders frame);

// A remembered window is used again only if it lies wholly inside one display's usable area
// and is not smaller than the minimum (displays change between runs). Any int values are
// safe: a place far off every display is simply not usable.
bool placementUsable(PixelRect window, const std::vector<PixelRect>& usableAreas);

}  // namespace windowfit
}  // namespace quorvel
