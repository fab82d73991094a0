/*
 * Carries out platform requests through the browser page. Photos are files under the data folder,
 * and each change to the gallery is followed by a request to store the file system in the
 * browser's storage. Answers arrive later: await() files a callback under a number, the script
 * gets that number, and quorvel_web_answer runs the callback when the page reports back. A save
 * therefore counts as done once the storage has answered, not when the file is written.
 */
#include "engine/services/WebPlatform.h"

#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/scene/World.h"

#include <emscripten.h>

#include <filesystem>
#include <map>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// Answers the page gives later, by the number it was handed.
std::map<int, std::function<void(bool)>>& waiting() {
    static std::map<int, std::function<void(bool)>> w;
    return w;
}
// Counts up and is not reused, so a late answer cannot reach another request's callback.
int nextId = 1;

// Must be called before the script starts, as the script needs the number to answer with. The
// callback stays in the map until then.
int await(std::function<void(bool)> fn) {
    int id = nextId++;
    waiting()[id] = std::move(fn);
    return id;
}

// clang-format off
EM_JS(void, webOpenTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

// Stores the file system in the browser's storage; answers 0, or 1 when it could not.
EM_JS(void, webPersist, (int id), {
    Module.quorvelPersist(function(e) {
        if (e) console.log("storage: cannot keep the data: " + (e.message || e));
        Module._quorvel_web_answer(id, e ? 1 : 0);
    });
});

// Offers the file to the browser's share sheet where it accepts files, and otherwise downloads it
// through a temporary link. The download is answered with 0 at once.
EM_JS(void, webShare, (const char* path, const char* subject, const char* text, int id), {
    var p = UTF8ToString(path);
    var name = p.substring(p.lastIndexOf("/") + 1);
    var bytes = FS.readFile(p);
    var file = new File([bytes], name, {type: "image/png"});
    var failed = function() { Module._quorvel_web_answer(id, 1); };
    if (navigator.canShare && navigator.canShare({files: [file]})) {
        navigator.share({files: [file], title: UTF8ToString(subject), text: UTF8ToString(text)})
            .then(function() { Module._quorvel_web_answer(id, 0); }, function(e) {
                // The child closing the sheet is no failure.
                if (e && e.name === "AbortError") Module._quorvel_web_answer(id, 0); else failed();
            });
        // Without this return the download below would run as well as the sheet.
        return;
    }
    var link = document.createElement("a");
    link.href = URL.createObjectURL(file);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    Module._quorvel_web_answer(id, 0);
});
// clang-format on

}  // namespace

// `failed`: 0 when the page did what was asked.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvel_web_answer(int id, int failed) {
    auto it = waiting().find(id);
    // An unknown number, or one already answered, is ignored, so each callback runs at most once.
    if (it == waiting().end()) return;
    // Moved out and erased before the call: the callback may file a new request in the same map,
    // and its own entry is gone by then.
    auto fn = std::move(it->second);
    waiting().erase(it);
    fn(failed != 0);
}

WebPlatform::WebPlatform(World* engine, std::string dataDir)
    : Platform(engine, std::move(dataDir)) {}

std::string WebPlatform::galleryRoot() const {
    return (fs::path(dataDir()) / "Gallery").string();
}

std::string WebPlatform::galleryAlbumFolder(const std::string& album) {
    return (fs::path(galleryRoot()) / album).string();
}

// The photo is already off the file system here. A failure to store that is logged, and
// deleteGalleryPhoto has long returned true.
void WebPlatform::galleryChanged() {
    // A deleted photo stays deleted once the browser has stored the folder again.
    webPersist(await([](bool failed) {
        if (failed) log::error("cannot store the gallery: the browser's storage would not keep it");
    }));
}

bool WebPlatform::launchURL(const std::string& url) {
    webOpenTab(url.c_str());
    return true;
}

GalleryPermission WebPlatform::saveToGallery(std::vector<uint8_t> png, const std::string& album,
                                             const std::string& fileName,
                                             std::function<void(GallerySaveResult)> finished) {
    // A new name: nothing in the album is replaced. Stored just below, with its answer.
    storage::WriteOptions options;
    options.durable = false;
    storage::Written w = storage::addFile(
        (fs::path(galleryRoot()) / album).string(), fileName,
        std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), options);
    // Nothing was written, so there is nothing to store: the answer is given at once. The
    // permission stays Granted because the write failed, not the right to write.
    if (!w.ok) {
        log::error(w.error + ": cannot save the photo");
        finished({GalleryPermission::Granted, false, "", w.error});
        return GalleryPermission::Granted;
    }
    // addFile may have picked another name than the one asked for, so the path it reports is the
    // one kept for the answer.
    std::string path = w.path;
    // Path and callback are captured by value, since this function has returned by the time the
    // browser answers.
    webPersist(await([path, finished](bool failed) {
        GallerySaveResult r{GalleryPermission::Granted, !failed, path,
                            failed ? "the browser's storage would not keep it" : ""};
        if (r.saved) {
            log::info("saved to the gallery: " + path);
        } else {
            log::error(path + ": cannot save the photo: " + r.error);
            // What the browser would not keep is not shown as kept either.
            std::error_code rm;
            fs::remove(path, rm);
        }
        finished(std::move(r));
    }));
    // Says that saving is allowed, not that it worked; that comes through `finished`.
    return GalleryPermission::Granted;
}

bool WebPlatform::startShare(const std::string& path, const std::string& subject,
                             const std::string& text, std::function<void()> failed) {
    std::error_code ec;
    // The script reads the file without a check of its own, so a missing one is turned away here.
    // False means that nothing started, and `failed` is not called.
    if (!fs::is_regular_file(path, ec)) return false;
    webShare(path.c_str(), subject.c_str(), text.c_str(), await([failed](bool didFail) {
                 if (didFail && failed) failed();
             }));
    return true;
}

// The gallery flag has no effect here: the browser's gallery lies under the data folder either
// way.
std::shared_ptr<Platform> makeSystemPlatform(World& engine, const std::string& dataDir, bool) {
    return std::make_shared<WebPlatform>(&engine, dataDir);
}

}  // namespace quorvel
