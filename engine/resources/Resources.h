#pragma once
// Files addressed by path from the resource roots: the source tree's resources/ first, then
// the generated art of the build. Results are cached; a missing resource is an empty result.
// The installed data does not change while the game runs: its folders are read once and
// remembered. Other roots (a test's own files, a developer's folder) are asked every time.

#include "engine/core/DataFile.h"
#include "engine/core/Json.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/resources/FolderIndex.h"
#include "engine/resources/PictureCache.h"
#include "engine/resources/Sprite.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace quorvel {

class Resources {
public:
    explicit Resources(std::vector<std::string> roots = defaultRoots());
    static std::vector<std::string> defaultRoots();
    // The roots of the game's installed data (the tail of defaultRoots()), or none.
    static std::vector<std::string> installedRoots();

    const std::vector<std::string>& roots() const { return roots_; }
    // Full path of the first root holding `relPath`, or "".
    std::string findFile(const std::string& relPath) const;
    // Reads a file within the bounds of its kind; `err` (naming relPath) says why it could not,
    // a MissingFile when no root holds it.
    bool readText(const std::string& relPath, std::string& out, DataError& err,
                  FileKind kind = FileKind::Data) const;

    // "MainGame/BG/End_BG" → .png or .svg; nullptr when there is none.
    SpritePtr sprite(const std::string& path);
    bool spriteExists(const std::string& path) const;
    // For pictures the game cannot do without (named in data, set at run time): a missing or
    // broken one logs once and draws as a magenta checker at the size it would have had.
    SpritePtr spriteOrPlaceholder(const std::string& path);
    // For pictures set at run time whose absence leaves the object empty: logs once, null.
    SpritePtr spriteOrLog(const std::string& path);
    // SVGs are rasterised at this multiple of their size (the screen's scale).
    void setRasterScale(float s) { rasterScale_ = s; }
    float rasterScale() const { return rasterScale_; }
    // On: SVGs are rasterised while they load (hosts that draw, so the frame never waits for
    // it). Off: only when something first needs their pixels (runs that never draw).
    void setRasterOnLoad(bool on) { rasterOnLoad_ = on; }
    bool rasterOnLoad() const { return rasterOnLoad_; }
    // Prepared pictures are kept in `folder` for later runs ("" keeps none); set before the
    // first picture loads.
    void setPictureCacheFolder(std::string folder, PictureCache::Limits limits = {}) {
        pictureCache_ = PictureCache(std::move(folder), limits);
    }
    const PictureCache& pictureCache() const { return pictureCache_; }
    // Makes the prepared copy of the picture at `path` in the picture cache when it has none,
    // holding nothing afterwards; true when one was made. A picture already loaded, being
    // loaded or read straight from its file is left alone.
    bool prepareOnDisk(const std::string& path);
    void clearCache();
    // Drops the cached sprite at `path` if nothing else holds it (a picture shown once).
    void forget(const std::string& path);
    // Drops cached sprites that nothing else holds; returns how many went.
    size_t releaseUnused();
    // Files were added to the roots (a data package arrived): what was looked for and not
    // found is looked for again.
    void filesArrived();

    // True the first time a fault of the file `what` is to be logged (the picture warm-up and
    // the picture's own load both look at it).
    bool firstReport(const std::string& what) const;

    // A parsed JSON file (templates, controllers, skeletons…), cached.
    std::shared_ptr<const Json> json(const std::string& relPath, DataError& err);

private:
    // While alive, `path` is being made by this thread: others asking for it wait.
    struct LoadingMark {
        Resources& r;
        const std::string& path;
        ~LoadingMark();
    };

    std::vector<std::string> roots_;
    std::vector<std::unique_ptr<FolderIndex>> index_;  // per root; null: asked every time
    std::map<std::string, SpritePtr> sprites_;
    std::map<std::string, SpritePtr> placeholders_;
    std::set<std::string> reported_;
    mutable std::set<std::string> reportedFiles_;  // files whose fault was logged
    std::map<std::string, std::shared_ptr<const Json>> json_;
    PictureCache pictureCache_;
    float rasterScale_ = 1;
    bool rasterOnLoad_ = false;
    std::set<std::string> loading_;  // sprites being made now, by any thread
    std::condition_variable loaded_;
    mutable std::mutex mutex_;  // sprites and json may be asked for from the loading threads
};

// A sprite named in a data file that is missing or broken draws as a placeholder (and logs).
template <>
struct FieldCodec<SpritePtr> {
    static bool read(SpritePtr& out, const Json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) return out.reset(), true;
        if (!j.is_string()) return ctx.fail(path, "expected a sprite path or null");
        out = ctx.resources().spriteOrPlaceholder(j.get<std::string>());
        return true;
    }
};

}  // namespace quorvel
