/*
 * Reads files under a size limit set by their kind, and replaces files so that a reader finds
 * either the old content or the new. Both checkDataFile and readDataFile go through openChecked,
 * so they refuse the same paths with the same messages. writeFileAtomic fills a temporary beside
 * the target and renames it into place; a process that dies in between leaves that temporary
 * behind. removeStaleTemporaries finds such leftovers by the name pattern the writer uses, so the
 * two must change together.
 */
#include "engine/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace quorvel {

namespace {
constexpr size_t kMiB = size_t(1) << 20;

const char* kindName(FileKind kind) {
    switch (kind) {
        case FileKind::Data:
            return "a data file";
        case FileKind::Settings:
            return "a settings file";
        case FileKind::Picture:
            return "a picture";
        case FileKind::Sound:
            return "a sound";
    }
    return "a file";
}

// Rounds up, so a file one byte over 16 MiB is reported as 17 MB and not as equal to its limit.
std::string megabytes(unsigned long long bytes) {
    return std::to_string((bytes + kMiB - 1) / kMiB) + " MB";
}

std::string tooLarge(const std::string& path, unsigned long long size, FileKind kind) {
    return path + ": " + megabytes(size) + " is more than the " + megabytes(maxFileBytes(kind)) +
           " " + kindName(kind) + " may have";
}

// Opens without blocking (a pipe would wait for a writer) and checks type and size.
int openChecked(const std::string& path, FileKind kind, std::string& error, size_t& size) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = path + ": cannot open the file (" + std::strerror(errno) + ")";
        return -1;
    }
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        ::close(fd);
        return -1;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxFileBytes(kind)) {
        error = tooLarge(path, static_cast<unsigned long long>(st.st_size), kind);
        ::close(fd);
        return -1;
    }
    size = static_cast<size_t>(st.st_size);
    return fd;
}
}  // namespace

size_t maxFileBytes(FileKind kind) {
    switch (kind) {
        case FileKind::Data:
            return 16 * kMiB;
        case FileKind::Settings:
            return 1 * kMiB;
        case FileKind::Picture:
            return 32 * kMiB;
        case FileKind::Sound:
            return 64 * kMiB;
    }
    // A value outside the enum gets a limit of zero, which refuses all but empty files.
    return 0;
}

bool checkDataFile(const std::string& path, FileKind kind, std::string& error) {
    size_t size = 0;
    int fd = openChecked(path, kind, error, size);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool readDataFile(const std::string& path, FileKind kind, std::string& out, std::string& error) {
    out.clear();
    size_t size = 0;
    int fd = openChecked(path, kind, error, size);
    if (fd < 0) return false;
    const size_t limit = maxFileBytes(kind);
    // The size only saves reallocations; the loop reads until end of file, whatever fstat
    // reported.
    out.reserve(size);
    char buf[65536];
    // A file that grows while we read stays bounded too.
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": cannot read the file (" + std::strerror(errno) + ")";
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        // Tested before appending, so `out` never grows past the limit. On failure it is left
        // empty, not partly filled.
        if (out.size() + size_t(n) > limit) {
            error = tooLarge(path, out.size() + size_t(n), kind);
            ::close(fd);
            out.clear();
            return false;
        }
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return true;
}

bool writeFileAtomic(const std::string& path, const std::string& data, std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    if (path.empty()) return fail("no file name");
    fs::path target(path);
    std::error_code ec;
    if (fs::is_directory(target, ec)) return fail("a folder is in the file's place");
    fs::path dir = target.parent_path();
    if (!dir.empty()) {
        fs::create_directories(dir, ec);
        // The folder's presence decides, not the error from creating it.
        if (!fs::is_directory(dir, ec)) return fail("cannot make the folder");
    }
    // In the target's own folder, since rename cannot cross file systems. The process id keeps two
    // processes from writing the same temporary and later tells whether its writer still runs.
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::string("cannot write (") + std::strerror(errno) + ")");
    size_t done = 0;
    int writeErr = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno; it is reported as a full disk, which also
            // ends the loop.
            writeErr = n < 0 ? errno : ENOSPC;
            break;
        }
        done += size_t(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (!writeErr && ::fsync(fd) != 0) writeErr = errno;
    // Close can report a late write error; an earlier error is kept, as it is the cause.
    if (::close(fd) != 0 && !writeErr) writeErr = errno;
    if (!writeErr && ::rename(tmp.c_str(), path.c_str()) != 0) writeErr = errno;
    if (writeErr) {
        ::unlink(tmp.c_str());
        return fail(std::string("cannot write (") + std::strerror(writeErr) + ")");
    }
    // The rename itself lasts only once the folder is on the disk.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or sync the folder is not reported, as the new file is already in place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Returns how many files it removed. This process's own temporaries count as stale, so call it
// only while no write to `path` is under way here.
int removeStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = target.filename().string() + ".tmp";
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Requires at least one character after the prefix, so stol below never gets an empty
        // string.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string pid = name.substr(prefix.size());
        // Nine digits at most, 999999999, fit a 32-bit pid and keep stol from throwing.
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid.size() > 9) continue;
        // A writer that still runs may be about to rename its file.
        long id = std::stol(pid);
        // Signal 0 delivers nothing and only tests whether the process exists; EPERM means it
        // does, but belongs to another user.
        if (id != ::getpid() && (::kill(pid_t(id), 0) == 0 || errno == EPERM)) continue;
        // Separate from `ec`, so one file that cannot be removed does not end the loop.
        std::error_code rc;
        if (fs::remove(it->path(), rc)) ++removed;
    }
    return removed;
}

}  // namespace quorvel
