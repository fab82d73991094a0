// Compares two screenshots: prints how far apart they are and exits 1 when more than a few
// pixels differ beyond the tolerance (resampling moves edges by a shade, nothing more). It also
// prints the share that differs even from every pixel next to its place in the other picture:
// an edge moved by under a pixel counts there as the same.
// screendiff A.png B.png [tolerance 0-255] [allowed share of pixels beyond it, in percent]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const Uint8* at(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
}

int apart(const Uint8* p, const Uint8* q) {
    int d = 0;
    for (int c = 0; c < 3; ++c)
        d = std::max(d, std::abs(int(p[c]) - int(q[c])));
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screendiff A.png B.png [tolerance] [percent]\n");
        return 2;
    }
    int tolerance = argc > 3 ? std::atoi(argv[3]) : 40;
    double allowed = argc > 4 ? std::atof(argv[4]) : 0.5;
    SDL_Surface* a = IMG_Load(argv[1]);
    SDL_Surface* b = IMG_Load(argv[2]);
    if (!a || !b) {
        std::fprintf(stderr, "screendiff: cannot read %s\n", !a ? argv[1] : argv[2]);
        return 2;
    }
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    if (ca->w != cb->w || ca->h != cb->h) {
        std::printf("%s: size %dx%d against %dx%d\n", argv[2], ca->w, ca->h, cb->w, cb->h);
        return 1;
    }
    long beyond = 0, moved = 0;
    int worst = 0;
    double sum = 0;
    for (int y = 0; y < ca->h; ++y)
        for (int x = 0; x < ca->w; ++x) {
            int d = apart(at(ca, x, y), at(cb, x, y));
            worst = std::max(worst, d);
            sum += d;
            if (d <= tolerance) continue;
            ++beyond;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    int qx = std::clamp(x + dx, 0, ca->w - 1),
                        qy = std::clamp(y + dy, 0, ca->h - 1);
                    near = apart(at(ca, x, y), at(cb, qx, qy)) <= tolerance;
                }
            if (!near) ++moved;
        }
    double n = double(ca->w) * ca->h;
    double share = 100.0 * double(beyond) / n;
    bool same = share <= allowed;
    std::printf(
        "%-40s mean %.2f  worst %3d  beyond %d: %.3f%% (%.3f%% beyond an edge's move)  %s\n",
        argv[2], sum / n, worst, tolerance, share, 100.0 * double(moved) / n,
        same ? "same" : "DIFFERENT");
    return same ? 0 : 1;
}
