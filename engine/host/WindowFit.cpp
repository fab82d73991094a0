/*
 * Integer and float arithmetic that sizes and places a 2:3 picture and maps points back into it.
 * Sizes come from one whole unit k, as 2k by 3k, so the ratio stays exact. A game size from
 * gameScreenFor can go to letterbox, and the resulting box with that same size to outputToGame.
 * Nothing is stored between calls.
 */
#include "engine/host/WindowFit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace quorvel::windowfit {

PixelRect openingWindow(PixelRect usable) {
    // The usable area excludes panels but not the window's own frame: leave a margin on each
    // side, enough for a title bar.
    int margin = std::max(32, usable.h / 20);
    int availW = std::max(kMinWidth, usable.w - 2 * margin);
    int availH = std::max(kMinHeight, usable.h - 2 * margin);
    // For a 1920x1040 area the margin is 52, so k = min(908, 312) = 312 and the window is 624x936.
    // The lower bound wins in tiny areas, where the window may overhang.
    int k = std::max(kMinWidth / 2, std::min(availW / 2, availH / 3));
    k = std::min(k, kReferenceWidth / 2);
    PixelRect r{0, 0, 2 * k, 3 * k};
    r.x = usable.x + (usable.w - r.w) / 2;
    r.y = usable.y + (usable.h - r.h) / 2;
    return r;
}

Vec2 gameScreenFor(int w, int h) {
    int k = std::min({w / 2, h / 3, kReferenceWidth / 2});
    if (k <= 0) return {0, 0};
    return {float(2 * k), float(3 * k)};
}

PixelRect letterbox(int w, int h, Vec2 game) {
    // Returns early because the scale below divides by the game's size.
    if (w <= 0 || h <= 0 || game.x <= 0 || game.y <= 0)
        return {0, 0, std::max(w, 0), std::max(h, 0)};
    float scale = std::min(float(w) / game.x, float(h) / game.y);
    int bw = int(std::lround(game.x * scale));
    int bh = int(std::lround(game.y * scale));
    // In a 1001x1502 output, a 1000x1500 game would scale by about 1.001; it stays 1000x1500
    // instead. The last two tests stop an oversized picture from skipping its shrink.
    if (std::abs(bw - int(game.x)) <= 2 && std::abs(bh - int(game.y)) <= 2 && game.x <= float(w) &&
        game.y <= float(h)) {
        bw = int(game.x);
        bh = int(game.y);
    }
    return {(w - bw) / 2, (h - bh) / 2, bw, bh};
}

Vec2 outputToGame(float px, float py, PixelRect box, Vec2 game) {
    if (box.w <= 0 || box.h <= 0) return {0, 0};
    float gx = (px - float(box.x)) * game.x / float(box.w);
    float gy = (py - float(box.y)) * game.y / float(box.h);
    // Points on the borders land on the nearest edge; y is flipped after clamping.
    return {std::clamp(gx, 0.0f, game.x), game.y - std::clamp(gy, 0.0f, game.y)};
}

PixelRect withFrame(PixelRect in, Borders b) {
    const int64_t x = int64_t(in.x) - b.left, y = int64_t(in.y) - b.top;
    const int64_t w = int64_t(in.w) + b.left + b.right, h = int64_t(in.h) + b.top + b.bottom;
    // The far corner is checked too, so callers can add x + w in int. The empty result fails
    // placementUsable's minimum size.
    for (int64_t v : {x, y, w, h, x + w, y + h})
        if (v < INT_MIN || v > INT_MAX) return {};
    return {int(x), int(y), int(w), int(h)};
}

bool placementUsable(PixelRect r, const std::vector<PixelRect>& usableAreas) {
    if (r.w < kMinWidth || r.h < kMinHeight) return false;
    // In 64 bits: stored numbers near the ends of int must not wrap into a display.
    const int64_t right = int64_t(r.x) + r.w, bottom = int64_t(r.y) + r.h;
    // A window spanning two areas fails, as does an empty list; touching edges pass.
    return std::any_of(usableAreas.begin(), usableAreas.end(), [&](const PixelRect& a) {
        return r.x >= a.x && r.y >= a.y && right <= int64_t(a.x) + a.w &&
               bottom <= int64_t(a.y) + a.h;
    });
}

}  // namespace quorvel::windowfit
