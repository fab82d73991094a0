#include "engine/services/RecordingPlatform.h"

namespace quorvel {

RecordingPlatform* RecordingPlatform::current() {
    return dynamic_cast<RecordingPlatform*>(&Platform::current());
}

void RecordingPlatform::clear() {
    openedURLs.clear();
    gallerySaves.clear();
    shares.clear();
    quitRequests = 0;
    settingsOpened = 0;
}

bool RecordingPlatform::launchURL(const std::string& url) {
    openedURLs.push_back(url);
    return true;
}

void RecordingPlatform::endProgram() {
    ++quitRequests;
    Platform::endProgram();
}

std::string RecordingPlatform::readSystemLanguage() {
    return languageAnswer.empty() ? Platform::readSystemLanguage() : languageAnswer;
}

GalleryPermission RecordingPlatform::saveToGallery(const std::vector<uint8_t>& png,
                                                   const std::string& album,
                                                   const std::string& fileName,
                                                   std::function<void()> finished) {
    gallerySaves.push_back({png, album, fileName, permission});
    finished();
    return permission;
}

bool RecordingPlatform::startShare(const std::string& path, const std::string& subject,
                                   const std::string& text) {
    shares.push_back({path, subject, text});
    return shareStarts;
}

}  // namespace quorvel
