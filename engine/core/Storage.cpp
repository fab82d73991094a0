// Storage's own rules, the same on every kind of storage: the temporary names and their sweep,
// the numbered names, the folders and the reasons; StoragePlatform.h is each kind's part.

#include "engine/core/Storage.h"

#include "engine/core/StoragePlatform.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

namespace quorvel::storage {

namespace fs = std::filesystem;

namespace {

// Temporary names: ".NAME.tmpPID-N" (older versions wrote "NAME.tmpPID" and
// "NAME.tmpPID-N"). A writer's own temporary of an earlier run is told by the pid.
constexpr std::string_view kTmp = ".tmp";
// Earlier album writes: ".quorvel-XXXXXX.part", stale after an hour.
constexpr std::string_view kOldAlbumPrefix = ".quorvel-";
constexpr std::string_view kOldAlbumSuffix = ".part";

std::mutex& inFlightMutex() {
    static std::mutex m;
    return m;
}
std::set<std::string>& inFlight() {
    static std::set<std::string> names;
    return names;
}

// A temporary file this process is writing right now: never stale, never removed.
class Temporary {
public:
    explicit Temporary(const fs::path& target) {
        static std::atomic<unsigned> serial{0};
        path_ = (target.parent_path() /
                 ("." + target.filename().string() + std::string(kTmp) +
                  std::to_string(platform::processId()) + "-" + std::to_string(serial++)))
                    .string();
        std::lock_guard lock(inFlightMutex());
        inFlight().insert(path_);
    }
    ~Temporary() {
        if (!kept_) std::remove(path_.c_str());
        std::lock_guard lock(inFlightMutex());
        inFlight().erase(path_);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    const std::string& path() const { return path_; }
    // It took its name: nothing left to remove.
    void renamed() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

// Makes the folder a file goes into; "" or why not.
std::string makeFolder(const fs::path& folder) {
    if (folder.empty()) return "";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (fs::is_directory(folder)) return "";
    return "cannot make the folder " + folder.string() +
           (ec ? " (" + ec.message() + ")" : std::string(" (a file is in its place)"));
}

// The pid in a temporary name, or -1 (and the part before ".tmp" in `of`).
long pidOf(const std::string& name, std::string* of) {
    size_t at = name.rfind(kTmp);
    if (at == std::string::npos || at == 0) return -1;
    std::string rest = name.substr(at + kTmp.size());
    size_t dash = rest.find('-');
    std::string pid = rest.substr(0, dash);
    std::string serial = dash == std::string::npos ? "1" : rest.substr(dash + 1);
    auto digits = [](const std::string& s, size_t most) {
        return !s.empty() && s.size() <= most && s.find_first_not_of("0123456789") == s.npos;
    };
    if (!digits(pid, 9) || !digits(serial, 10)) return -1;
    if (of) *of = name.substr(name[0] == '.' ? 1 : 0, at - (name[0] == '.' ? 1 : 0));
    return std::stol(pid);
}

bool isOldAlbumTemporary(const std::string& name) {
    return name.size() > kOldAlbumPrefix.size() + kOldAlbumSuffix.size() &&
           name.starts_with(kOldAlbumPrefix) && name.ends_with(kOldAlbumSuffix);
}

}  // namespace

Written failed(const std::string& path, const std::string& why) {
    return {false, "", path + ": " + why};
}

std::string writeReason(int err) {
    return std::string("cannot write (") + std::strerror(err) + ")";
}

std::string numberedName(const std::string& fileName, int n) {
    if (n <= 0) return fileName;
    size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0) return fileName + "_" + std::to_string(n);
    return fileName.substr(0, dot) + "_" + std::to_string(n) + fileName.substr(dot);
}

Written replaceFile(const std::string& path, std::string_view bytes, const WriteOptions& options) {
    if (path.empty()) return failed(path, "no file name");
    fs::path target(path);
    std::error_code ec;
    if (fs::is_directory(target, ec)) return failed(path, "a folder is in the file's place");
    if (std::string why = makeFolder(target.parent_path()); !why.empty()) return failed(path, why);
    Temporary tmp(target);
    if (int err = platform::writeNewFile(tmp.path(), bytes, options))
        return failed(path, writeReason(err));
    if (int err = platform::renameOver(tmp.path(), path)) return failed(path, writeReason(err));
    tmp.renamed();
    platform::placed(target.parent_path().string(), options);
    return {true, path, ""};
}

Written addFile(const std::string& folderName, const std::string& fileName, std::string_view bytes,
                const WriteOptions& options) {
    fs::path folder(folderName);
    const std::string wanted = (folder / fileName).string();
    if (std::string why = makeFolder(folder); !why.empty()) return failed(wanted, why);
    Temporary tmp(folder / fileName);
    if (int err = platform::writeNewFile(tmp.path(), bytes, options))
        return failed(wanted, writeReason(err));
    bool tmpGone = false;
    Written w =
        platform::placeUnderFreeName(tmp.path(), tmpGone, folderName, fileName, bytes, options);
    if (tmpGone) tmp.renamed();
    return w;
}

bool isTemporaryName(const std::string& fileName) {
    return pidOf(fileName, nullptr) >= 0 || isOldAlbumTemporary(fileName);
}

bool isStaleTemporary(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    if (isOldAlbumTemporary(name)) {
        // Another running game may be writing one right now.
        std::error_code ec;
        auto when = fs::last_write_time(path, ec);
        return !ec && fs::file_time_type::clock::now() - when > std::chrono::hours(1);
    }
    long pid = pidOf(name, nullptr);
    if (pid < 0) return false;
    if (pid == platform::processId()) {
        std::lock_guard lock(inFlightMutex());
        return inFlight().count(path) == 0;
    }
    // A writer that still runs may be about to rename its file.
    return platform::processGone(pid);
}

int removeStaleTemporaries(const std::string& folderName, const std::string& forFile) {
    fs::path folder = folderName.empty() ? fs::path(".") : fs::path(folderName);
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::string of;
        bool mine =
            forFile.empty() ? isTemporaryName(name) : pidOf(name, &of) >= 0 && of == forFile;
        if (!mine || !isStaleTemporary(it->path().string())) continue;
        std::error_code rc;
        if (fs::remove(it->path(), rc)) ++removed;
    }
    return removed;
}

}  // namespace quorvel::storage
