// Storage on a POSIX file system: temporary files beside their target, flushed, then renamed
// (a no-replace rename for new files and for files moved aside).

#include "engine/core/Storage.h"

#include "engine/core/StoragePlatform.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace quorvel::storage {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

namespace platform {

long processId() {
    return long(::getpid());
}

bool processGone(long pid) {
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

int writeNewFile(const std::string& path, std::string_view bytes, const WriteOptions& options) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    return fillAndClose(fd, bytes, options);
}

int renameOver(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void placed(const std::string& folder, const WriteOptions& options) {
    if (options.durable) syncFolder(folder);
}

Written placeUnderFreeName(const std::string& tmp, bool& tmpGone, const std::string& folderName,
                           const std::string& fileName, std::string_view bytes,
                           const WriteOptions& options) {
    fs::path folder(folderName);
    const std::string wanted = (folder / fileName).string();
    // The no-replace rename is all-or-nothing; file systems without it get a hard link, and
    // those without links (memory cards) an exclusive create and a copy.
    enum class Placing { Rename, Link, Copy } how = Placing::Rename;
    for (int n = 0; n <= kMaxNumber; ++n) {
        std::string target = (folder / numberedName(fileName, n)).string();
        if (how == Placing::Rename) {
            if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) ==
                0) {
                tmpGone = true;
                placed(folderName, options);
                return {true, target, ""};
            }
            if (errno == EEXIST) continue;
            if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                return failed(wanted, writeReason(errno));
            how = Placing::Link;
        }
        if (how == Placing::Link) {
            if (::link(tmp.c_str(), target.c_str()) == 0) {
                placed(folderName, options);
                return {true, target, ""};
            }
            if (errno == EEXIST) continue;
            if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
                return failed(wanted, writeReason(errno));
            how = Placing::Copy;
        }
        int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (out < 0 && errno == EEXIST) continue;
        int err = out < 0 ? errno : fillAndClose(out, bytes, options);
        if (err && out >= 0) ::unlink(target.c_str());  // ours: made by the exclusive create
        if (err) return failed(wanted, writeReason(err));
        placed(folderName, options);
        return {true, target, ""};
    }
    return failed(wanted, "every name for this file is taken");
}

}  // namespace platform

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
