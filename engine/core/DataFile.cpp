/*
 * Opens a file once, checks its type and size on the open descriptor, then either closes it again
 * or reads it in blocks to the end. Both public functions go through openChecked, which hands back
 * a descriptor the caller must close, or -1 with the error filled and nothing left open. The limit
 * for the file's kind applies before reading and again while the bytes come in.
 */
#include "engine/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

// Rounds up, so a size just over a limit never reads as equal to it: 16 MiB plus one byte gives
// "17 MB", not "16 MB".
std::string megabytes(unsigned long long bytes) {
    return std::to_string((bytes + kMiB - 1) / kMiB) + " MB";
}

DataError tooLarge(const std::string& path, unsigned long long size, FileKind kind) {
    return {path, "",
            megabytes(size) + " is more than the " + megabytes(maxFileBytes(kind)) + " " +
                kindName(kind) + " may have",
            DataError::Kind::Unreadable};
}

// Opens without blocking (a pipe would wait for a writer) and checks type and size.
int openChecked(const std::string& path, FileKind kind, DataError& error, size_t& size) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = {path, "", std::string("cannot open the file (") + std::strerror(errno) + ")",
                 errno == ENOENT ? DataError::Kind::MissingFile : DataError::Kind::Unreadable};
        return -1;
    }
    // fstat asks about the descriptor that is already open, so the file checked is the one read,
    // even if the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = {path, "", "not a regular file", DataError::Kind::Unreadable};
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
    // Reached only by a value outside the enum; a limit of 0 refuses every file that is not empty.
    return 0;
}

bool checkDataFile(const std::string& path, FileKind kind, DataError& error) {
    size_t size = 0;
    int fd = openChecked(path, kind, error, size);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool readDataFile(const std::string& path, FileKind kind, std::string& out, DataError& error) {
    out.clear();
    size_t size = 0;
    int fd = openChecked(path, kind, error, size);
    if (fd < 0) return false;
    const size_t limit = maxFileBytes(kind);
    // The size only sets the first allocation. The loop below goes on until read() returns 0, so a
    // file that shrank or grew since the check is still read to its actual end.
    out.reserve(size);
    char buf[65536];
    // A file that grows while we read stays bounded too.
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the call before any byte arrived, so trying again loses nothing.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = {path, "", std::string("cannot read the file (") + std::strerror(errno) + ")",
                     DataError::Kind::Unreadable};
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        // Tested before the append, so `out` never holds more than the limit; it is emptied on
        // failure so that the caller gets no partial content.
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

}  // namespace quorvel
