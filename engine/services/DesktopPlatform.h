#pragma once
// The platform on a Linux desktop. Links and shared files go to the desktop's opener program,
// started with an argument vector (never through a shell); the gallery is a folder: the
// user's pictures folder (or <data folder>/Gallery) with one subfolder per album. Saving needs
// no permission here, so it always answers Granted.

#include "engine/services/Platform.h"

#include <sys/types.h>

namespace quorvel {

class DesktopPlatform : public Platform {
public:
    struct Config {
        std::string opener = "xdg-open";           // gets one argument: the link or the file
        std::string userDirTool = "xdg-user-dir";  // answers the pictures folder
        bool galleryInDataDir = false;
    };
    DesktopPlatform(Engine* engine, std::string dataDir, Config config);
    ~DesktopPlatform() override;

    // Where album/fileName (made safe) is stored.
    std::string galleryPath(const std::string& album, const std::string& fileName);
    // The folder that holds the albums (found once).
    std::string galleryRoot();
    // Helper programs started and not yet finished.
    size_t runningPrograms() const { return children_.size(); }

protected:
    bool launchURL(const std::string& url) override;
    GalleryPermission saveToGallery(const std::vector<uint8_t>& png, const std::string& album,
                                    const std::string& fileName,
                                    std::function<void()> finished) override;
    bool settingsPageAvailable() override { return false; }
    void showSettingsPage() override {}
    bool startShare(const std::string& path, const std::string& subject,
                    const std::string& text) override;
    void onDeliver() override { reap(); }

private:
    bool spawnOpener(const std::string& argument);
    std::string picturesFolder();
    void reap();

    Config config_;
    std::string galleryRoot_;
    std::vector<pid_t> children_;
};

}  // namespace quorvel
