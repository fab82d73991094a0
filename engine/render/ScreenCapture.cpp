#include "engine/render/ScreenCapture.h"

#include "engine/core/Storage.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

#include <SDL.h>
#include <zlib.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace quorvel::ScreenCapture {

namespace {

// Zero without a current world, so a full capture then asks for an empty rectangle and gets null.
Vec2 screenSize() {
    World* e = World::current();
    return e ? e->input().screenSize : Vec2{};
}

// Every alpha is 255 (RGBA32 rows).
bool opaque(const SDL_Surface* rgba) {
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

// PNG stores its integers high byte first: 640 (0x280) goes out as 00 00 02 80.
void putBE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// Length, type, data, and the CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    putBE32(out, uint32_t(size));
    // Marks where the type begins, so the CRC covers type and data (size + 4 bytes) but not the
    // length before them.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    putBE32(out, uint32_t(crc32(0, out.data() + start, uInt(size + 4))));
}

// The game's pictures are flat colour and clean edges: unfiltered rows at a low level keep
// nearly the size of a full adaptive encode at a fifth of its time (a 640x960 photo: 232 KB
// in 10 ms against 219 KB in 53 ms).
constexpr int kDeflateLevel = 3;

// An 8-bit truecolour PNG (RGB, or RGBA when `alpha`) of RGBA32 pixels: rows go through deflate
// one at a time, so nothing the size of the picture is made besides the file.
std::vector<uint8_t> encodeRgba(const SDL_Surface* rgba, bool alpha) {
    const uint32_t w = uint32_t(rgba->w), h = uint32_t(rgba->h);
    const size_t channels = alpha ? 4 : 3;
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    putBE32(header, w);
    putBE32(header, h);
    // Bit depth 8, colour type 6 (RGBA) or 2 (RGB), then default compression, filtering and no
    // interlace.
    header.insert(header.end(), {8, uint8_t(alpha ? 6 : 2), 0, 0, 0});
    putChunk(out, "IHDR", header.data(), header.size());

    z_stream z{};
    if (deflateInit(&z, kDeflateLevel) != Z_OK) return {};
    std::vector<uint8_t> packed, piece(64 * 1024);
    std::vector<uint8_t> row(1 + w * channels);  // filter type 0, then the pixels
    bool done = false;
    for (uint32_t y = 0; y < h; ++y) {
        const auto* src = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        if (alpha) {
            std::memcpy(row.data() + 1, src, w * 4);
        } else {
            uint8_t* dst = row.data() + 1;
            for (uint32_t x = 0; x < w; ++x, src += 4, dst += 3) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
        }
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        // The last row must finish the stream; the caller guarantees at least one row, so this is
        // reached.
        const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        do {
            z.next_out = piece.data();
            z.avail_out = uInt(piece.size());
            status = deflate(&z, flush);
            packed.insert(packed.end(), piece.data(), piece.data() + piece.size() - z.avail_out);
        } while (status == Z_OK && z.avail_out == 0);
        if (status == Z_STREAM_END) done = true;
        if (status != Z_OK && status != Z_BUF_ERROR && status != Z_STREAM_END) break;
    }
    deflateEnd(&z);
    // Only a stream that reached its end counts; a broken one yields no bytes rather than a
    // truncated picture.
    if (!done) return {};
    putChunk(out, "IDAT", packed.data(), packed.size());
    putChunk(out, "IEND", nullptr, 0);
    return out;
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
    RenderSystem* rs = RenderSystem::current();
    World* world = World::current();
    DrawOnDemand* onDemand = !rs && world ? world->service<DrawOnDemand>() : nullptr;
    if (onDemand && onDemand->draw) {
        pixels = onDemand->draw(r.x, sh - (r.y + r.height), r.width, r.height);
        if (!pixels) return nullptr;
    } else if (rs) {
        pixels = rs->readPixels({r.x, sh - (r.y + r.height), r.width, r.height});
        if (!pixels) return nullptr;
    } else {
        pixels = SDL_CreateRGBSurfaceWithFormat(0, r.width, r.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!pixels) return nullptr;
        SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 0, 0, 0, 255));
    }
    // A frame is opaque all over (read back with full alpha).
    auto shot = std::make_shared<Sprite>("", pixels, float(r.width), float(r.height),
                                         Sprite::Bounds{}, true);
    // Into its texture now, in the frame that took it, so the frame that first shows it (a
    // popup opening, its other pictures new too) does not make it as well.
    if (rs && rs->context().texture(*shot)) RenderSystem::noteTextureMade();
    return shot;
}

std::vector<uint8_t> encodePng(SDL_Surface* surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return {};
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    std::vector<uint8_t> bytes = encodeRgba(rgba, !opaque(rgba));
    // Frees only the converted copy; the caller's own surface stays the caller's.
    if (rgba != surface) SDL_FreeSurface(rgba);
    return bytes;
}

std::vector<uint8_t> encodePng(const Sprite& sprite) {
    return encodePng(sprite.surface());
}

bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, DataError& err) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(path).parent_path();
    std::error_code ec;
    if (!path.empty() && !dir.empty() && !fs::is_directory(dir, ec)) {
        err = {path, "", "no such folder", DataError::Kind::MissingFile};
        return false;
    }
    storage::Written w = storage::replaceFile(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!w.ok) err = {"", "", w.error.empty() ? path + ": cannot write the file" : w.error};
    return w.ok;
}

bool writePng(const std::string& path, SDL_Surface* surface, DataError& err) {
    std::vector<uint8_t> bytes = encodePng(surface);
    if (bytes.empty()) {
        err = {path, "", "cannot encode the picture as PNG"};
        return false;
    }
    return writeFileAtomic(path, bytes, err);
}

}  // namespace quorvel::ScreenCapture
