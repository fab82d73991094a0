#include "engine/render/ScreenCapture.h"

#include "engine/core/DataFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>

namespace quorvel::ScreenCapture {

namespace {

Vec2 screenSize() {
    World* e = World::current();
    return e ? e->input().screenSize : Vec2{};
}

// An SDL_RWops that appends what is written to a byte vector.
Sint64 vecSize(SDL_RWops* rw) {
    return Sint64(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
}
Sint64 vecSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Sint64 end = vecSize(rw);
    if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return end;
    return -1;  // the encoder only appends
}
size_t vecRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
size_t vecWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size * count);
    return count;
}
int vecClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool opaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    bool all = true;
    for (int y = 0; all && y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) {
                all = false;
                break;
            }
    }
    if (rgba != s) SDL_FreeSurface(rgba);
    return all;
}

}  // namespace

SpritePtr capture() {
    Vec2 s = screenSize();
    return capture({0, 0, int(s.x), int(s.y)});
}

SpritePtr capture(PixelRect r) {
    Vec2 screen = screenSize();
    int sw = int(screen.x), sh = int(screen.y);
    if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + r.width > sw ||
        r.y + r.height > sh)
        return nullptr;
    SDL_Surface* pixels = nullptr;
    if (RenderSystem* rs = RenderSystem::current()) {
        pixels = rs->readPixels({r.x, sh - (r.y + r.height), r.width, r.height});
        if (!pixels) return nullptr;
    } else {
        pixels = SDL_CreateRGBSurfaceWithFormat(0, r.width, r.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!pixels) return nullptr;
        SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 0, 0, 0, 255));
    }
    return std::make_shared<Sprite>("", pixels, float(r.width), float(r.height));
}

std::vector<uint8_t> encodePng(SDL_Surface* surface) {
    std::vector<uint8_t> bytes;
    if (!surface) return bytes;
    SDL_Surface* src = SDL_ConvertSurfaceFormat(
        surface, opaque(surface) ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32, 0);
    if (!src) return bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->size = vecSize;
        rw->seek = vecSeek;
        rw->read = vecRead;
        rw->write = vecWrite;
        rw->close = vecClose;
        rw->hidden.unknown.data1 = &bytes;
        if (IMG_SavePNG_RW(src, rw, 1) != 0) bytes.clear();
    }
    SDL_FreeSurface(src);
    return bytes;
}

std::vector<uint8_t> encodePng(const Sprite& sprite) {
    return encodePng(sprite.surface());
}

bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                     std::string* error) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(path).parent_path();
    std::error_code ec;
    if (!path.empty() && !dir.empty() && !fs::is_directory(dir, ec)) {
        if (error) *error = path + ": no such folder";
        return false;
    }
    return quorvel::writeFileAtomic(path, std::string(bytes.begin(), bytes.end()), error);
}

bool writePng(const std::string& path, SDL_Surface* surface, std::string* error) {
    std::vector<uint8_t> bytes = encodePng(surface);
    if (bytes.empty()) {
        if (error) *error = path + ": cannot encode the picture as PNG";
        return false;
    }
    return writeFileAtomic(path, bytes, error);
}

}  // namespace quorvel::ScreenCapture
