#pragma once
// What the game asks of the device: a cache folder, file writing, opening a link, ending the
// program, the system language, saving a picture into a gallery album and sharing a file.
//
// Two implementations: DesktopPlatform (the real one on Linux) and RecordingPlatform (tests:
// it records every request and answers as the test chooses). The public calls check their
// input here, once for both: only http and https links are opened, and album and file names
// are cut down to a single plain name so a save can never leave its album folder.
//
// Answers that arrive later (what became of a gallery save, a share that failed after it
// started) are queued and delivered on the main thread at the end of a frame.

#include "engine/services/GalleryAlbum.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorvel {

class World;

enum class GalleryPermission { Denied = 0, Granted = 1, ShouldAsk = 2 };
const char* toString(GalleryPermission p);

// What became of one gallery save.
struct GallerySaveResult {
    GalleryPermission permission = GalleryPermission::Denied;
    bool saved = false;  // the picture is whole in the album
    std::string path;    // where it lies, when saved and known
    std::string error;   // why it is not, when the permission was granted
};

class Platform {
public:
    using SaveCallback = std::function<void(const GallerySaveResult&)>;

    // `engine` may be null (the stand-in used when none is installed).
    Platform(World* engine, std::string dataDir);
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The platform installed for the running engine; without one, a recording stand-in, so
    // nothing ever reaches the desktop by accident.
    static Platform& current();

    // A folder for throw-away files under the data folder (a private temporary folder when the
    // run has none); made when first asked for.
    std::string temporaryCachePath();
    // Writes the whole file through a temporary file and a rename; false when it failed.
    bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
    // Hands an http or https link to the system; false (and nothing started) otherwise.
    bool openURL(const std::string& url);
    // Ends the program after the current frame.
    void quit();
    // "ko", "en", "zh-Hans", "zh-Hant", …
    std::string systemLanguage();

    // Saves PNG bytes as album/fileName in the gallery (a free numbered name when that one is
    // taken; nothing in the album is ever replaced). Returns the permission state at once;
    // `done`, when given, learns on the main thread whether the picture really was written.
    GalleryPermission saveImageToGallery(std::vector<uint8_t> png, const std::string& album,
                                         const std::string& fileName, SaveCallback done = {});
    // The photos of a gallery album, newest first (reads the disk: call it from a job).
    GalleryListing listGalleryAlbum(const std::string& album);
    // When the album folder last changed (a photo added, removed or renamed), as a number that
    // moves with every change; -1 when there is no such folder. One look at the disk, far
    // cheaper than a listing, but still from a job.
    int64_t galleryAlbumStamp(const std::string& album);
    // Removes one photo from an album; refuses any name that is not a plain file name (a
    // separator, "..") and anything that is not a regular file in that album.
    bool deleteGalleryPhoto(const std::string& album, const std::string& fileName);
    // Shows a photo of an album in the system's picture viewer (the share path); false when
    // the name is not a plain one or the viewer did not start.
    bool showGalleryPhoto(const std::string& album, const std::string& fileName);
    // Whether the app's own settings page can be shown (where a refused permission is granted).
    bool canOpenSettings();
    void openSettings();
    // Offers one file to the system's share sheet; true when the sheet was started. A sheet
    // that started and then gave up at once calls `failed` on the main thread.
    bool shareFile(const std::string& path, const std::string& subject, const std::string& text,
                   std::function<void()> failed = {});

    // Queues `fn` for the main thread (safe from any thread).
    void post(std::function<void()> fn);
    // Runs the queued calls in order; the engine calls it at the end of every frame.
    void deliver();
    size_t pendingCount() const;

    // An absolute http(s) link with a host (and at most a port of digits), and no spaces,
    // control characters or backslashes. What the opener opens, and all that a data file may
    // name as a link.
    static bool isWebLink(const std::string& url);
    // One plain file name: separators and control characters become '_', leading dots go,
    // and an empty result is "_".
    static std::string safeName(const std::string& name);

    World* engine() const { return engine_; }
    const std::string& dataDir() const { return dataDir_; }

protected:
    virtual bool launchURL(const std::string& url) = 0;
    virtual void endProgram();
    virtual std::string readSystemLanguage();
    // Names are safe here. Returns the permission; the write itself may finish later, then
    // `finished` is called (from any thread) exactly once with what happened.
    virtual GalleryPermission saveToGallery(std::vector<uint8_t> png, const std::string& album,
                                            const std::string& fileName,
                                            std::function<void(GallerySaveResult)> finished) = 0;
    virtual bool settingsPageAvailable() = 0;
    virtual void showSettingsPage() = 0;
    // `failed` may be called later, from any thread, at most once.
    virtual bool startShare(const std::string& path, const std::string& subject,
                            const std::string& text, std::function<void()> failed) = 0;
    // The folder of one album (a safe name); "" when this platform keeps no gallery.
    virtual std::string galleryAlbumFolder(const std::string& album) = 0;
    // The album changed on disk (a browser stores its files again).
    virtual void galleryChanged() {}
    // Called by deliver() before the queue runs (the desktop reaps finished helper programs).
    virtual void onDeliver() {}

private:
    World* engine_;
    std::string dataDir_;
    std::string cacheDir_;
    mutable std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

// Makes the platform of `engine` (the recording one when `recording` is set), delivers its
// answers at the end of each frame and removes it with the engine. `galleryInDataDir`: the
// desktop gallery lies in <data folder>/Gallery instead of the user's pictures folder (runs
// given an explicit data folder keep everything there).
Platform& installPlatform(World& engine, bool recording, bool galleryInDataDir = false);
// The device's own platform: DesktopSystemPlatform.cpp on the desktop, WebPlatform.cpp in a
// browser (one of the two is built).
std::shared_ptr<Platform> makeSystemPlatform(World& engine, const std::string& dataDir,
                                             bool galleryInDataDir);
// The same for a platform made elsewhere (tests configure a desktop one).
Platform& installPlatform(World& engine, std::shared_ptr<Platform> platform);

}  // namespace quorvel
