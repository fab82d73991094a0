/*
 * Does the checking and queueing that the platforms share, and keeps the list that ties each World
 * to its Platform. A public call cleans or refuses its input, then hands the device's part to a
 * virtual method. Late answers go through post() into a queue guarded by a mutex, and deliver()
 * empties it from the end-of-frame hook that installPlatform registers. The list itself has no
 * lock.
 */
#include "engine/services/Platform.h"

#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/localization/Localization.h"
#include "engine/scene/World.h"
#include "engine/services/RecordingPlatform.h"
#include "engine/settings/Settings.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <utility>

namespace quorvel {

namespace {

struct Installed {
    World* engine;
    std::shared_ptr<Platform> platform;
};

// A function-local static is built on first use, so the list does not depend on the order in which
// other globals are set up.
std::vector<Installed>& installed() {
    static std::vector<Installed> all;
    return all;
}

// Has no engine and no data folder: its quit() turns to World::current(), and its cache lies in
// the system's temporary folder.
RecordingPlatform& standIn() {
    static RecordingPlatform p(nullptr, "");
    return p;
}

}  // namespace

const char* toString(GalleryPermission p) {
    switch (p) {
        case GalleryPermission::Denied:
            return "Denied";
        case GalleryPermission::Granted:
            return "Granted";
        case GalleryPermission::ShouldAsk:
            return "ShouldAsk";
    }
    // Reached for a value outside the three, such as a number cast to the enum; it reads as a
    // refusal.
    return "Denied";
}

Platform::Platform(World* engine, std::string dataDir)
    : engine_(engine), dataDir_(std::move(dataDir)) {}

Platform::~Platform() = default;

Platform& Platform::current() {
    World* e = World::current();
    for (const Installed& i : installed())
        if (i.engine == e) return *i.platform;
    return standIn();
}

std::string Platform::temporaryCachePath() {
    namespace fs = std::filesystem;
    // The path is worked out once and then kept. Without a data folder, process 4242 with
    // temporary folder /tmp gets /tmp/quorvel-4242/cache, so two running processes do not share
    // one.
    if (cacheDir_.empty()) {
        std::error_code ec;
        fs::path base = dataDir_.empty() ? fs::temp_directory_path(ec) /
                                               ("quorvel-" + std::to_string(::getpid()))
                                         : fs::path(dataDir_);
        cacheDir_ = (base / "cache").string();
    }
    // Runs on each call, so a folder deleted meanwhile is made again. The path is returned even
    // when this fails; the caller sees that when using it.
    std::error_code ec;
    std::filesystem::create_directories(cacheDir_, ec);
    if (ec) log::error(cacheDir_ + ": cannot make the cache folder: " + ec.message());
    return cacheDir_;
}

bool Platform::writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    storage::Written w = storage::replaceFile(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!w.ok) log::error(w.error);
    return w.ok;
}

bool Platform::openURL(const std::string& url) {
    if (!isWebLink(url)) {
        log::warn("not opened (only http and https links are): " + url);
        return false;
    }
    return launchURL(url);
}

void Platform::quit() {
    endProgram();
}

void Platform::endProgram() {
    // An engine given at construction wins over the running one; with neither, nothing happens.
    if (World* e = engine_ ? engine_ : World::current()) e->quit();
}

std::string Platform::systemLanguage() {
    return readSystemLanguage();
}

std::string Platform::readSystemLanguage() {
    return Localization::systemLanguage();
}

GalleryPermission Platform::saveImageToGallery(std::vector<uint8_t> png, const std::string& album,
                                               const std::string& fileName, SaveCallback done) {
    // The platform may call this from any thread, even before saveToGallery returns. Going through
    // post() moves `done` to the main thread and keeps it from running inside the save call.
    auto finished = [this, done = std::move(done)](GallerySaveResult r) {
        if (done) post([done, r = std::move(r)] { done(r); });
    };
    return saveToGallery(std::move(png), safeName(album), safeName(fileName), std::move(finished));
}

GalleryListing Platform::listGalleryAlbum(const std::string& album) {
    return listGalleryFolder(galleryAlbumFolder(safeName(album)));
}

int64_t Platform::galleryAlbumStamp(const std::string& album) {
    std::string folder = galleryAlbumFolder(safeName(album));
    // An empty path means that the platform keeps no gallery; a folder that cannot be read gives
    // the same -1.
    if (folder.empty()) return -1;
    std::error_code ec;
    auto when = std::filesystem::last_write_time(folder, ec);
    return ec ? -1 : int64_t(when.time_since_epoch().count());
}

bool Platform::deleteGalleryPhoto(const std::string& album, const std::string& fileName) {
    namespace fs = std::filesystem;
    // A bad name is refused here, not repaired with safeName: turning "a/b.png" into "a_b.png"
    // could delete a different photo.
    if (!isPlainPhotoName(fileName)) {
        log::warn("not deleted (not a plain photo name): " + fileName);
        return false;
    }
    std::string folder = galleryAlbumFolder(safeName(album));
    if (folder.empty()) return false;
    fs::path file = fs::path(folder) / fileName;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link in the album is refused even when it
    // points to a regular file. A missing file fails the same test.
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) {
        log::warn("not deleted (no such photo): " + file.string());
        return false;
    }
    if (!fs::remove(file, ec) || ec) {
        log::error(file.string() + ": cannot delete the photo: " + ec.message());
        return false;
    }
    log::info("deleted from the gallery: " + file.string());
    galleryChanged();
    return true;
}

bool Platform::showGalleryPhoto(const std::string& album, const std::string& fileName) {
    namespace fs = std::filesystem;
    if (!isPlainPhotoName(fileName)) return false;
    std::string folder = galleryAlbumFolder(safeName(album));
    if (folder.empty()) return false;
    return shareFile((fs::path(folder) / fileName).string(), "", "");
}

bool Platform::canOpenSettings() {
    return settingsPageAvailable();
}

void Platform::openSettings() {
    // Asked again here, since a caller may come without having called canOpenSettings().
    if (settingsPageAvailable()) showSettingsPage();
}

bool Platform::shareFile(const std::string& path, const std::string& subject,
                         const std::string& text, std::function<void()> failed) {
    // Always holds something callable, so startShare may call it without a test for empty. With a
    // callback given, the call is queued for the main thread.
    std::function<void()> later;
    if (failed)
        later = [this, failed = std::move(failed)] { post(failed); };
    else
        later = [] {};
    return startShare(path, subject, text, std::move(later));
}

void Platform::post(std::function<void()> fn) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

// The queue is swapped out under the lock and run without it. A call that posts again would
// otherwise lock the same mutex twice, and other threads would wait for the callbacks to finish.
void Platform::deliver() {
    // Comes before the swap, so whatever it posts still goes out in this frame.
    onDeliver();
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(queueMutex_);
        calls.swap(queue_);
    }
    // A call may post again: that one waits for the next frame.
    for (auto& f : calls)
        if (f) f();
}

// Calls that deliver() has already taken out are no longer counted, even while they run.
size_t Platform::pendingCount() const {
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}

bool Platform::isWebLink(const std::string& url) {
    // Control characters (JSON escapes included), spaces, DEL and backslashes (which some
    // openers read as slashes, moving the host) make a link that opens somewhere else.
    if (std::any_of(url.begin(), url.end(),
                    [](unsigned char c) { return c <= 0x20 || c == 0x7f || c == '\\'; }))
        return false;
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    size_t rest;
    if (lower.rfind("https://", 0) == 0)
        rest = 8;
    else if (lower.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    // The authority ends at the first slash, question mark or hash. Without one, npos as the
    // length takes the whole rest.
    size_t end = url.find_first_of("/?#", rest);
    std::string authority = url.substr(rest, end == std::string::npos ? end : end - rest);
    // User info is dropped up to the last '@', so the host is what gets tested: "me@host:80"
    // becomes "host:80", and "me@" leaves nothing and is refused.
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // The host, then an optional port of digits.
    size_t hostEnd = 0;
    // A bracketed host has colons of its own, so the port is looked for behind the bracket: in
    // "[::1]:8080" the ']' is at 4, hostEnd becomes 5 and the port is "8080". Empty brackets are
    // refused.
    if (!authority.empty() && authority[0] == '[') {
        hostEnd = authority.find(']');
        if (hostEnd == std::string::npos || hostEnd == 1) return false;
        ++hostEnd;
    } else {
        hostEnd = std::min(authority.find(':'), authority.size());
        if (hostEnd == 0) return false;
    }
    if (hostEnd == authority.size()) return true;
    if (authority[hostEnd] != ':') return false;
    std::string port = authority.substr(hostEnd + 1);
    // At most five digits reach stoi, so it cannot overflow; 99999 passes the length test and
    // fails the range.
    return !port.empty() && port.size() <= 5 &&
           std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }) &&
           std::stoi(port) <= 65535;
}

// Cleans first, then strips dots, then shortens: "../a.png" becomes ".._a.png" and then "_a.png".
std::string Platform::safeName(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (unsigned char c : name)
        out += (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) ? '_' : char(c);
    // No "." or "..", and no hidden files.
    size_t first = out.find_first_not_of('.');
    out = first == std::string::npos ? std::string() : out.substr(first);
    // File systems take 255 bytes; stay well below, on a whole UTF-8 character.
    constexpr size_t kMax = 200;
    if (out.size() > kMax) {
        // Steps back while the first byte to be dropped continues a character. With a three-byte
        // character at 199 to 201, byte 200 is a continuation, so the cut moves to 199 and the
        // character goes as a whole.
        size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
    }
    return out.empty() ? "_" : out;
}

Platform& installPlatform(World& engine, bool recording, bool galleryInDataDir) {
    std::shared_ptr<Platform> p;
    std::string dataDir = engine.options().dataDir;
    if (recording) {
        p = std::make_shared<RecordingPlatform>(&engine, dataDir);
    } else {
        p = makeSystemPlatform(engine, dataDir, galleryInDataDir);
    }
    return installPlatform(engine, std::move(p));
}

// `p` must not be null. Hooks are added on the first install for an engine; a later one swaps the
// platform and returns early, so deliver() is not run twice a frame.
Platform& installPlatform(World& engine, std::shared_ptr<Platform> p) {
    auto& all = installed();
    auto mine = std::find_if(all.begin(), all.end(),
                             [&](const Installed& i) { return i.engine == &engine; });
    // Taken before `p` is moved from; the object stays where it is and the list keeps it alive.
    Platform& out = *p;
    if (mine != all.end()) {
        // A second platform replaces the first: only one is ever asked and delivered.
        std::shared_ptr<Platform> old = std::exchange(mine->platform, std::move(p));
        return out;
    }
    all.push_back({&engine, std::move(p)});
    World* e = &engine;
    // Looks the platform up by engine each frame, so a replacement is found without a new hook. It
    // returns straight after deliver(), because a delivered call may change the list and leave the
    // loop's iterator invalid.
    engine.hooks().endOfFrame.push_back([e] {
        for (const Installed& i : installed())
            if (i.engine == e) {
                std::shared_ptr<Platform> p = i.platform;  // a delivered call may replace it
                p->deliver();
                return;
            }
    });
    // `gone` outlives the erase, so the platform's destructor runs when its entry has left the
    // list and current() no longer finds it.
    engine.hooks().shutdown.push_back([e] {
        std::shared_ptr<Platform> gone;
        for (Installed& i : installed())
            if (i.engine == e) gone = std::move(i.platform);
        std::erase_if(installed(), [e](const Installed& i) { return i.engine == e; });
    });
    return out;
}

}  // namespace quorvel
