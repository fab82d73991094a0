/*
 * Turns an album folder into a sorted list of photos and decodes single photos for showing. The
 * listing walks the directory once, sorts out entries by kind and name, then opens the remaining
 * files to check header and tail without decoding them. Decoding is a separate step through
 * SDL_image, so a listed photo can still fail there. Nothing is kept between calls.
 */
#include "engine/services/GalleryAlbum.h"

#include "engine/core/Storage.h"
#include "engine/resources/SpritePixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The closing chunk: length 0, "IEND", its fixed checksum.
constexpr std::array<unsigned char, 12> kEnd{0,   0,   0,    0,    'I',  'E',
                                             'N', 'D', 0xAE, 0x42, 0x60, 0x82};

// Each byte is widened before its shift, so a first byte of 0x80 or more does not run into an
// int's sign bit. The bytes 0, 0, 1, 44 give 256 + 44 = 300.
uint32_t bigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool endsWithPng(const std::string& name) {
    // One character must stand before the extension, so ".png" alone is refused. The test also
    // keeps size() - 4 from wrapping below zero.
    if (name.size() < 5) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png";
}

}  // namespace

bool looksLikeGamePhoto(const std::string& path, uintmax_t bytes, const GalleryLimits& limits) {
    // With the default minimum of 67, the tail offset bytes - 12 further down cannot wrap below
    // zero.
    if (bytes < limits.minBytes || bytes > limits.maxBytes) return false;
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    if (std::memcmp(head, kSignature.data(), kSignature.size()) != 0) return false;
    // After the 8 signature bytes come the first chunk's length (8 to 11), its type (12 to 15),
    // the width (16 to 19) and the height (20 to 23). The header chunk carries 13 bytes of data.
    if (bigEndian(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    uint32_t w = bigEndian(head + 16), h = bigEndian(head + 20);
    if (w == 0 || h == 0 || w > limits.maxSide || h > limits.maxSide) return false;
    // A file cut short (a copy or a save interrupted) lacks its closing chunk.
    unsigned char tail[kEnd.size()];
    in.seekg(std::streamoff(bytes - sizeof tail));
    if (!in.read(reinterpret_cast<char*>(tail), sizeof tail)) return false;
    return std::memcmp(tail, kEnd.data(), kEnd.size()) == 0;
}

bool isPlainPhotoName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.find("..") != std::string::npos) return false;
    return std::none_of(name.begin(), name.end(), [](unsigned char c) {
        return c == '/' || c == '\\' || c < 0x20 || c == 0x7f;
    });
}

SDL_Surface* decodeGalleryPhoto(const std::string& path, int maxWidth, int maxHeight) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return nullptr;
    // The tighter side decides, and the 1 keeps small photos from being enlarged: 1000 x 500 into
    // 250 x 250 gives min(1, 0.25, 0.5) = 0.25.
    float scale =
        std::min({1.0f, float(maxWidth) / float(rgba->w), float(maxHeight) / float(rgba->h)});
    if (scale >= 1) return rgba;
    SDL_Surface* small = shrinkPixels(rgba, scale);
    SDL_FreeSurface(rgba);
    return small;
}

GalleryListing listGalleryFolder(const std::string& folder, const GalleryLimits& limits) {
    GalleryListing out;
    std::error_code ec;
    if (folder.empty() || !fs::exists(folder, ec)) {
        // An empty folder name leaves ec clear and so counts as missing; a failed look at the disk
        // is an error instead.
        out.missing = !ec;
        if (ec) out.error = folder + ": " + ec.message();
        return out;
    }
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        out.error = folder + ": " + ec.message();
        return out;
    }
    size_t seen = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            out.error = folder + ": " + ec.message();
            break;
        }
        if (++seen > limits.maxEntries) {
            out.cut = true;
            break;
        }
        const fs::directory_entry& e = *it;
        std::string name = e.path().filename().string();
        // A separate error code per entry: one unreadable file is skipped and the walk goes on.
        std::error_code fe;
        // Links are not followed: what the album shows and deletes lies in the album.
        bool regular = e.is_regular_file(fe) && !e.is_symlink(fe);
        uintmax_t bytes = regular ? e.file_size(fe) : 0;
        auto modified = regular ? e.last_write_time(fe) : fs::file_time_type{};
        // The name tests stand before looksLikeGamePhoto, so files with other names are not
        // opened.
        if (fe || !regular || !isPlainPhotoName(name) || !endsWithPng(name) ||
            storage::isTemporaryName(name) ||
            !looksLikeGamePhoto(e.path().string(), bytes, limits)) {
            ++out.skipped;
            continue;
        }
        out.photos.push_back({e.path().string(), name, modified, bytes});
    }
    // Equal times fall back to the name, descending, so the order does not depend on the
    // directory's. The sort must come before the cut below, which drops the tail as the oldest.
    std::sort(out.photos.begin(), out.photos.end(),
              [](const GalleryPhoto& a, const GalleryPhoto& b) {
                  return a.modified != b.modified ? a.modified > b.modified : a.name > b.name;
              });
    if (out.photos.size() > limits.maxPhotos) {
        out.photos.resize(limits.maxPhotos);
        out.cut = true;
    }
    return out;
}

}  // namespace quorvel
