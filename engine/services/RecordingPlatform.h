#pragma once
// The platform of tests and the stand-in when none is installed: every request is recorded and
// answered as the test chooses; no program is started and nothing goes into a gallery. Files
// written through writeFile do land on disk (the game reads its capture back).

#include "engine/services/Platform.h"

namespace quorvel {

class RecordingPlatform : public Platform {
public:
    struct GallerySave {
        std::vector<uint8_t> png;
        std::string album, fileName;  // as they would be stored (safe names)
        GalleryPermission answer = GalleryPermission::Granted;
    };
    struct Share {
        std::string path, subject, text;
        std::function<void()> fail;  // makes a started share give up, as a real sheet may
    };

    using Platform::Platform;

    // The recording platform of the running engine, or null when another one is installed.
    static RecordingPlatform* current();

    // What the test chooses.
    GalleryPermission permission = GalleryPermission::Granted;
    std::string writeError;  // granted, but the write fails with this reason
    bool settingsAvailable = true;
    bool shareStarts = true;
    std::string languageAnswer;  // "" answers the real system language
    std::string galleryRoot;     // the folder the albums are read from ("" keeps none)

    // What happened, in order.
    std::vector<std::string> openedURLs;  // accepted links only
    std::vector<GallerySave> gallerySaves;
    std::vector<Share> shares;  // every request, started or not
    int quitRequests = 0;
    int settingsOpened = 0;

    void clear();

protected:
    bool launchURL(const std::string& url) override;
    void endProgram() override;
    std::string readSystemLanguage() override;
    GalleryPermission saveToGallery(std::vector<uint8_t> png, const std::string& album,
                                    const std::string& fileName,
                                    std::function<void(GallerySaveResult)> finished) override;
    std::string galleryAlbumFolder(const std::string& album) override;
    bool settingsPageAvailable() override { return settingsAvailable; }
    void showSettingsPage() override { ++settingsOpened; }
    bool startShare(const std::string& path, const std::string& subject, const std::string& text,
                    std::function<void()> failed) override;
};

}  // namespace quorvel
