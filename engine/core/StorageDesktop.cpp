// Storage on a POSIX file system: temporary files beside their target, flushed, then renamed
// (a no-replace rename for new files and for files moved aside).

#include "engine/core/Storage.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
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
constexpr int kMaxNumber = 9999;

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
        path_ =
            (target.parent_path() / ("." + target.filename().string() + std::string(kTmp) +
                                     std::to_string(::getpid()) + "-" + std::to_string(serial++)))
                .string();
        std::lock_guard lock(inFlightMutex());
        inFlight().insert(path_);
    }
    ~Temporary() {
        if (!kept_) ::unlink(path_.c_str());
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

// Writes all of `bytes`; 0 or the errno of the failure.
int writeAll(int fd, std::string_view bytes, const Room& room) {
    size_t done = 0;
    while (done < bytes.size()) {
        size_t want = bytes.size() - done;
        if (room) {
            size_t fits = std::min(room(want), want);
            if (fits == 0) return ENOSPC;
            want = fits;
        }
        ssize_t n = ::write(fd, bytes.data() + done, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno ? errno : EIO;
        if (n == 0) return ENOSPC;
        done += size_t(n);
    }
    return 0;
}

// Writes, flushes (when asked) and closes; 0 or the errno of the first failure.
int fillAndClose(int fd, std::string_view bytes, const WriteOptions& options) {
    int err = writeAll(fd, bytes, options.room);
    if (!err && options.durable && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    return err;
}

// A rename lasts only once its folder is on the disk.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

Written failed(const std::string& path, const std::string& why) {
    return {false, "", path + ": " + why};
}

std::string reason(int err) {
    return std::string("cannot write (") + std::strerror(err) + ")";
}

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
    int fd = ::open(tmp.path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return failed(path, reason(errno));
    if (int err = fillAndClose(fd, bytes, options)) return failed(path, reason(err));
    if (::rename(tmp.path().c_str(), path.c_str()) != 0) return failed(path, reason(errno));
    tmp.renamed();
    if (options.durable) syncFolder(target.parent_path());
    return {true, path, ""};
}

Written addFile(const std::string& folderName, const std::string& fileName, std::string_view bytes,
                const WriteOptions& options) {
    fs::path folder(folderName);
    if (std::string why = makeFolder(folder); !why.empty())
        return failed((folder / fileName).string(), why);
    const std::string wanted = (folder / fileName).string();
    Temporary tmp(folder / fileName);
    int fd = ::open(tmp.path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return failed(wanted, reason(errno));
    if (int err = fillAndClose(fd, bytes, options)) return failed(wanted, reason(err));

    // The no-replace rename is all-or-nothing; file systems without it get a hard link, and
    // those without links (memory cards) an exclusive create and a copy.
    enum class Placing { Rename, Link, Copy } how = Placing::Rename;
    for (int n = 0; n <= kMaxNumber; ++n) {
        std::string target = (folder / numberedName(fileName, n)).string();
        if (how == Placing::Rename) {
            if (::renameat2(AT_FDCWD, tmp.path().c_str(), AT_FDCWD, target.c_str(),
                            RENAME_NOREPLACE) == 0) {
                tmp.renamed();
                if (options.durable) syncFolder(folder);
                return {true, target, ""};
            }
            if (errno == EEXIST) continue;
            if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                return failed(wanted, reason(errno));
            how = Placing::Link;
        }
        if (how == Placing::Link) {
            if (::link(tmp.path().c_str(), target.c_str()) == 0) {
                if (options.durable) syncFolder(folder);
                return {true, target, ""};
            }
            if (errno == EEXIST) continue;
            if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
                return failed(wanted, reason(errno));
            how = Placing::Copy;
        }
        int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (out < 0 && errno == EEXIST) continue;
        int err = out < 0 ? errno : fillAndClose(out, bytes, options);
        if (err && out >= 0) ::unlink(target.c_str());  // ours: made by the exclusive create
        if (err) return failed(wanted, reason(err));
        if (options.durable) syncFolder(folder);
        return {true, target, ""};
    }
    return failed(wanted, "every name for this file is taken");
}

Written renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {true, to, ""};
    int err = errno;
    if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
        // No no-replace rename here: a link fails when the name is taken.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return {true, to, ""};
        }
        err = errno;
    }
    if (err == EEXIST) {
        Written taken = failed(to, "a file already has that name");
        taken.nameTaken = true;
        return taken;
    }
    return failed(from, std::string("cannot rename it (") + std::strerror(err) + ")");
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
    if (pid == long(::getpid())) {
        std::lock_guard lock(inFlightMutex());
        return inFlight().count(path) == 0;
    }
    // A writer that still runs may be about to rename its file.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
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

uint64_t freeBytes(const std::string& folder) {
    std::error_code ec;
    fs::path at = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec) return 0;
    while (!at.empty() && !fs::is_directory(at, ec)) {
        if (at == at.parent_path()) return 0;
        at = at.parent_path();
    }
    struct statvfs st {};
    if (::statvfs(at.c_str(), &st) != 0) return 0;
    return uint64_t(st.f_bavail) * uint64_t(st.f_frsize);
}

}  // namespace quorvel::storage
