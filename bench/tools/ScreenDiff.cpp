// Compares two screenshots: prints how far apart they are and exits 1 when more than a few
// pixels differ beyond the tolerance (resampling moves edges by a shade, nothing more).
// screendiff A.png B.png [tolerance 0-255] [allowed share of pixels beyond it, in percent]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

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
    long beyond = 0;
    int worst = 0;
    double sum = 0;
    for (int y = 0; y < ca->h; ++y) {
        const auto* ra = static_cast<const Uint8*>(ca->pixels) + y * ca->pitch;
        const auto* rb = static_cast<const Uint8*>(cb->pixels) + y * cb->pitch;
        for (int x = 0; x < ca->w; ++x) {
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(int(ra[x * 4 + c]) - int(rb[x * 4 + c])));
            worst = std::max(worst, d);
            sum += d;
            if (d > tolerance) ++beyond;
        }
    }
    double n = double(ca->w) * ca->h;
    double share = 100.0 * double(beyond) / n;
    bool same = share <= allowed;
    std::printf("%-40s mean %.2f  worst %3d  beyond %d: %.3f%%  %s\n", argv[2], sum / n, worst,
                tolerance, share, same ? "same" : "DIFFERENT");
    return same ? 0 : 1;
}
