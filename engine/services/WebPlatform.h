#pragma once
// The platform in a browser. Links open in a new tab; the gallery is a folder in the data
// folder, which the page keeps in the browser's storage: a save is answered once the
// browser has stored it, so a full or refused storage shows the failure notice. Sharing hands
// the photo to the browser's share sheet where it takes files, else downloads it.

#include "engine/services/Platform.h"

namespace quorvel {

class WebPlatform : public Platform {
public:
    WebPlatform(World* engine, std::string dataDir);

    // The folder that holds the albums.
    std::string galleryRoot() const;

protected:
    bool launchURL(const std::string& url) override;
    GalleryPermission saveToGallery(std::vector<uint8_t> png, const std::string& album,
                                    const std::string& fileName,
                                    std::function<void(GallerySaveResult)> finished) override;
    std::string galleryAlbumFolder(const std::string& album) override;
    void galleryChanged() override;
    bool settingsPageAvailable() override { return false; }
    void showSettingsPage() override {}
    bool startShare(const std::string& path, const std::string& subject, const std::string& text,
                    std::function<void()> failed) override;
};

}  // namespace quorvel
