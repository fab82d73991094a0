#pragma once
// Pictures as they were prepared for one drawn size (decoded, rasterised, shrunk, measured),
// kept in a folder between runs so a later load only reads them back. One file per picture
// and pixel size, so each screen size has sharp pictures of its own:
//   FOLDER/MainGame/BG/End_BG.640x960.px
// A file holds a fixed header (what it was made from, its size and facts) and then the RGBA
// pixels as runs of equal pixels: reading one back is a read and a fill, nothing to inflate. A file
// that is short, foreign, of another size or made from an older picture reads as missing and is
// made again; files are written to a temporary name and renamed, so a reader never sees half of
// one.
//
// The folder is bounded: it never holds more than its limit (the oldest copies go first when a
// start finds it nearly full), a copy is written only while the disk keeps room for what matters
// more than speed (the settings and the photos), and temporary files of writes that were
// interrupted are removed.

#include "engine/resources/Sprite.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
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

    struct Limits {
        uint64_t mostBytes = uint64_t(64) << 20;  // the whole folder
        uint64_t keepFree = uint64_t(64) << 20;   // left on the disk after a write
    };

    // Off (or with "" for a folder): nothing is read or written. Copies share one folder's
    // accounting.
    PictureCache() = default;
    explicit PictureCache(std::string folder) : PictureCache(std::move(folder), Limits{}) {}
    PictureCache(std::string folder, Limits limits);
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
    // Keeps `pixels` (RGBA32) for later runs; false when it could not or should not (the folder
    // is full or the disk nearly is); the game goes on either way.
    bool write(const std::string& file, const Stamp& stamp, SDL_Surface* pixels,
               const Facts& facts) const;
    // Bytes the folder holds in copies (known after the first write).
    uint64_t bytesHeld() const { return state_ ? state_->held.load() : 0; }

private:
    struct State {
        Limits limits;
        std::once_flag scanned;
        std::atomic<uint64_t> held{0};
    };
    // Removes stale temporaries, trims the folder to its limit and counts what it holds.
    void scan() const;

    std::string folder_;
    std::shared_ptr<State> state_;
};

}  // namespace quorvel
