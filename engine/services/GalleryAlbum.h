#pragma once
// Reading a gallery album folder back: which files in it are photos the game could have
// written (PNG signature, a header of sane size, the closing chunk in place, within the size
// bounds), newest first. Everything else is skipped and counted, never shown. A missing,
// empty or unreadable folder is an answer too. The listing reads the disk: run it on a job.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SDL_Surface;

namespace quorvel {

struct GalleryPhoto {
    std::string path;  // the file
    std::string name;  // its plain name inside the album
    std::filesystem::file_time_type modified;
    uintmax_t bytes = 0;
};

struct GalleryListing {
    std::vector<GalleryPhoto> photos;  // newest first
    size_t skipped = 0;                // entries that are not photos of the game
    bool missing = false;              // no such folder (nothing was ever saved)
    bool cut = false;                  // the folder held more entries than are looked at
    std::string error;                 // "FOLDER: why" when it could not be read
};

struct GalleryLimits {
    uintmax_t minBytes = 67;                 // the smallest whole PNG
    uintmax_t maxBytes = 64u * 1024 * 1024;  // far above any screen's photo
    uint32_t maxSide = 16384;                // pixels, either way
    size_t maxEntries = 20000;               // looked at; the rest is left out
    size_t maxPhotos = 2000;                 // kept, the newest
};

GalleryListing listGalleryFolder(const std::string& folder, const GalleryLimits& limits = {});

// Whether the file at `path` looks like a whole PNG within the limits.
bool looksLikeGamePhoto(const std::string& path, uintmax_t bytes, const GalleryLimits& limits);

// A name that can only mean a file directly inside an album: not empty, no separator, no
// "..", no control character, not hidden.
bool isPlainPhotoName(const std::string& name);

// The photo's pixels (RGBA32), shrunk to fit maxWidth x maxHeight; null when it will not
// decode. Slow: call it from a job.
SDL_Surface* decodeGalleryPhoto(const std::string& path, int maxWidth, int maxHeight);

}  // namespace quorvel
