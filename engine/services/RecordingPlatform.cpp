/*
 * Answers each device request from public fields and notes it in lists and counters that a test
 * can read. The base class has checked links and names by then, so the records hold what a real
 * platform would be given.
 */
#include "engine/services/RecordingPlatform.h"

namespace quorvel {

RecordingPlatform* RecordingPlatform::current() {
    return dynamic_cast<RecordingPlatform*>(&Platform::current());
}

// Empties the records; the chosen answers, such as permission and writeError, stay as set.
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
    // Counted first, and the engine is still told to quit.
    ++quitRequests;
    Platform::endProgram();
}

std::string RecordingPlatform::readSystemLanguage() {
    return languageAnswer.empty() ? Platform::readSystemLanguage() : languageAnswer;
}

GalleryPermission RecordingPlatform::saveToGallery(
    std::vector<uint8_t> png, const std::string& album, const std::string& fileName,
    std::function<void(GallerySaveResult)> finished) {
    GallerySaveResult r;
    r.permission = permission;
    // Granted with writeError "disk full" gives saved false and that error; Denied gives saved
    // false with no error.
    r.saved = permission == GalleryPermission::Granted && writeError.empty();
    if (permission == GalleryPermission::Granted) r.error = writeError;
    gallerySaves.push_back({std::move(png), album, fileName, permission});
    // Answers before returning; the base class's wrapper queues the callback, so it runs at the
    // next deliver().
    finished(r);
    return permission;
}

std::string RecordingPlatform::galleryAlbumFolder(const std::string& album) {
    return galleryRoot.empty() ? "" : galleryRoot + "/" + album;
}

bool RecordingPlatform::startShare(const std::string& path, const std::string& subject,
                                   const std::string& text, std::function<void()> failed) {
    // A refused share stores no callback, since it never started and cannot give up later.
    shares.push_back({path, subject, text, shareStarts ? std::move(failed) : nullptr});
    return shareStarts;
}

}  // namespace quorvel
