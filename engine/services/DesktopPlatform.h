#pragma once
// The platform on a Linux desktop. Links and shared files go to the desktop's opener program,
// started with an argument vector (never through a shell); the gallery is a folder: the
// user's pictures folder (or <data folder>/Gallery) with one subfolder per album. Saving needs
// no permission here, so it always answers Granted; whether the picture really landed is
// reported when the write is over. Writes run as one background job, in order, so a slow or
// full disk (or the helper that names the pictures folder) never holds up a frame; the ones
// still queued finish before the platform goes.

#include "engine/core/JobService.h"
#include "engine/core/Storage.h"
#include "engine/services/Platform.h"

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>

namespace quorvel {

class DesktopPlatform : public Platform {
public:
    struct Config {
        std::string opener = "xdg-open";           // gets one argument: the link or the file
        std::string userDirTool = "xdg-user-dir";  // answers the pictures folder
        bool galleryInDataDir = false;
        storage::Room room;  // how much of a gallery file fits now (tests fill the disk)
        // An opener that ends unsuccessfully this soon after starting did not manage to open.
        std::chrono::milliseconds quickFailure{5000};
        // Each save is answered at the end of the frame that asked for it, however long the
        // write takes: headless runs must play the same every time, whatever the machine's load.
        bool answerSavesInTheirFrame = false;
    };
    DesktopPlatform(World* engine, std::string dataDir, Config config);
    ~DesktopPlatform() override;

    // Where album/fileName (made safe) is stored.
    std::string galleryPath(const std::string& album, const std::string& fileName);
    // The folder that holds the albums (found once; may run a helper program).
    std::string galleryRoot();
    // Helper programs started and not yet finished.
    size_t runningPrograms() const { return children_.size(); }

protected:
    bool launchURL(const std::string& url) override;
    GalleryPermission saveToGallery(std::vector<uint8_t> png, const std::string& album,
                                    const std::string& fileName,
                                    std::function<void(GallerySaveResult)> finished) override;
    std::string galleryAlbumFolder(const std::string& album) override;
    bool settingsPageAvailable() override { return false; }
    void showSettingsPage() override {}
    bool startShare(const std::string& path, const std::string& subject, const std::string& text,
                    std::function<void()> failed) override;
    void onDeliver() override;

private:
    struct Child {
        pid_t pid;
        std::string argument;
        std::chrono::steady_clock::time_point started;
        std::function<void()> failed;  // may be empty
    };
    struct SaveJob {
        std::vector<uint8_t> png;
        std::string album, fileName;
        std::function<void(GallerySaveResult)> finished;
    };

    bool spawnOpener(const std::string& argument, std::function<void()> failed = {});
    std::string picturesFolder();
    void reap();
    // Writes the next queued save; waits when none is left.
    JobStep writeNext();

    Config config_;
    std::mutex rootMutex_;
    std::string galleryRoot_;
    std::vector<Child> children_;

    std::unique_ptr<JobService> ownJobs_;  // only for a platform made without a game
    JobService* jobs_;
    std::mutex savesMutex_;
    std::deque<SaveJob> saves_;
    Job writer_;  // started with the first save; last, so it goes first
};

}  // namespace quorvel
