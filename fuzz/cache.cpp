// Prepared-picture copies in the cache folder: a good copy is made from the input's first
// bytes, then its pixel runs are overwritten by the rest, as a damaged disk or another program
// might. Reading must refuse or return exactly the picture's size, never run past either.
#include "engine/resources/PictureCache.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static const std::string folder = (std::filesystem::temp_directory_path() /
                                       ("quorvel-fuzz-cache-" + std::to_string(::getpid())))
                                          .string();
    const PictureCache cache(folder);
    const int w = 1 + data[0] % 16, h = 1 + data[1] % 16;
    const bool rawFile = data[2] & 1;  // else keep the header and damage only the runs
    data += 3;
    size -= 3;
    const PictureCache::Stamp stamp{size, 7};
    const std::string file = cache.fileFor("Fuzz/pic", w, h);
    SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!px) return 0;
    auto* p = static_cast<uint8_t*>(px->pixels);
    for (int i = 0; i < px->pitch * h; ++i)
        p[i] = size ? data[size_t(i) % size] & 0xC0 : 0;  // few colours: runs as well as literals
    PictureCache::Facts facts;
    facts.bounds = {0, 0, 1, 1};
    const bool written = cache.write(file, stamp, px, facts);
    SDL_FreeSurface(px);
    if (!written) return 0;
    if (FILE* f = std::fopen(file.c_str(), rawFile ? "wb" : "r+b")) {
        if (!rawFile) std::fseek(f, 64, SEEK_SET);  // past the header
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    PictureCache::Facts got;
    if (cache.readFacts(file, stamp, w, h, got)) (void)got;
    if (SDL_Surface* s = cache.read(file, stamp, w, h, got)) {
        if (s->w != w || s->h != h) __builtin_trap();
        volatile uint8_t last = static_cast<const uint8_t*>(s->pixels)[s->h * s->pitch - 1];
        (void)last;
        SDL_FreeSurface(s);
    }
    return 0;
}
