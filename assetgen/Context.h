#pragma once
// Where the generators write: the output root, and what has been written so far.

#include "Image.h"

#include <string>
#include <vector>
#include "engine/core/DataError.h"

namespace assetgen {

class Context {
public:
    explicit Context(std::string outDir) : out_(std::move(outDir)) {}

    // `path` is a sprite path without extension, relative to the output root.
    bool sprite(const Image& img, const std::string& path);
    bool sidecar(const std::string& path, float pivotX, float pivotY);
    // Mono 16-bit 44.1 kHz; samples in -1..1.
    bool wav(const std::vector<float>& samples, const std::string& path);
    // A data file (JSON) at `path`, relative to the output root.
    bool text(const std::string& content, const std::string& path);

    bool fail(std::string error) {
        error_ = {"", "", std::move(error)};
        return false;
    }
    const quorvel::DataError& error() const { return error_; }
    const std::vector<std::string>& written() const { return written_; }

private:
    std::string out_;
    quorvel::DataError error_;
    std::vector<std::string> written_;
};

// The families; each returns false with ctx.error() set.
bool makeSplash(Context& ctx);
bool makeTitles(Context& ctx);
bool makeHair(Context& ctx);
bool makeEffects(Context& ctx);
bool makeSounds(Context& ctx);
bool makeMusic(Context& ctx);
bool makeReactions(Context& ctx);
bool makeAlbum(Context& ctx);

}  // namespace assetgen
