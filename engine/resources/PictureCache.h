#pragma once
// Pictures as they were prepared for one drawn size (decoded, rasterised, shrunk, measured),
// kept in a folder between runs so a later load only reads them back. One file per picture
// and pixel size, so each screen size has sharp pictures of its own:
//   FOLDER/MainGame/BG/End_BG.640x960.px
// A file holds a fixed header (what it was made from, its size and facts) and then the RGBA
// pixels as runs of equal pixels: reading one back is a read and a fill, nothing to inflate. A file that is short, foreign, of
// another size or made from an older picture reads as missing and is made again; files are
// written to a temporary name and renamed, so a reader never sees half of one.

#include "engine/resources/Sprite.h"

#include <cstdint>
#include <string>

struct SDL_Surface;

namespace quorvel {

class PictureCache {
public:
    // What a cached picture was made from: its source file's size and change time.
    struct Stamp {
        uint64_t bytes = 0;
        int64_t changed = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Facts {
        Sprite::Bounds bounds;
        bool opaque = false;
    };

    // Off (or with "" for a folder): nothing is read or written.
    PictureCache() = default;
    explicit PictureCache(std::string folder) : folder_(std::move(folder)) {}
    bool on() const { return !folder_.empty(); }
    const std::string& folder() const { return folder_; }

    // The stamp of a source file; false when it cannot be read.
    static bool stampOf(const std::string& file, Stamp& out);
    // Where the picture at `path` prepared at `w` x `h` pixels is kept.
    std::string fileFor(const std::string& path, int w, int h) const;

    // The facts alone (the header), for runs that measure pictures but never draw them.
    bool readFacts(const std::string& file, const Stamp& stamp, int w, int h, Facts& out) const;
    // The pixels (RGBA32, a new surface) and facts; null when the file is not a good copy.
    SDL_Surface* read(const std::string& file, const Stamp& stamp, int w, int h, Facts& out) const;
    // Keeps `pixels` (RGBA32) for later runs; false when it could not (the game goes on).
    bool write(const std::string& file, const Stamp& stamp, SDL_Surface* pixels,
               const Facts& facts) const;

private:
    std::string folder_;
};

}  // namespace quorvel
