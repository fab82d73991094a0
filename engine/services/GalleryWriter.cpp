/*
 * Writes a picture under a temporary name and then gives it the first free final name without
 * replacing anything. writeNewFile() makes the folder, clears old leftovers, fills and flushes the
 * temporary file through fillAndClose(), and then walks the candidates from numberedName(). It
 * starts with the no-replace rename and falls back to a hard link and then a copy when the file
 * system refuses the method. Failures come back as text in NewFile, and the temporary file is
 * unlinked on the ways out after its creation.
 */
#include "engine/services/GalleryWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempPrefix = ".quorvel-";
constexpr const char* kTempSuffix = ".part";
// Must begin with kTempPrefix and end with kTempSuffix, or removeStaleTemporaries() would not
// recognise the leftovers. mkostemps() needs the six X directly before the suffix.
constexpr const char* kTempTemplate = ".quorvel-XXXXXX.part";
constexpr int kMaxNumber = 9999;

std::string reason(int err) {
    return std::strerror(err);
}

// Writes all of `bytes`; 0 or the errno of the failure.
int writeAll(int fd, const std::vector<uint8_t>& bytes, const WriteChunk& write) {
    // A write may take only part of the data: if 400 of 1000 bytes go in, the next round starts at
    // byte 400 with 600 left.
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write ? write(fd, bytes.data() + done, bytes.size() - done)
                          : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A replaced write function may fail without setting errno; EIO keeps that from being
        // returned as 0, which means success.
        if (n < 0) return errno ? errno : EIO;
        // A write that takes nothing would otherwise repeat forever, so it is treated as a full
        // disk.
        if (n == 0) return ENOSPC;
        done += size_t(n);
    }
    return 0;
}

// Writes, flushes and closes; 0 or the errno of the first failure.
int fillAndClose(int fd, const std::vector<uint8_t>& bytes, const WriteChunk& write) {
    int err = writeAll(fd, bytes, write);
    if (!err && ::fsync(fd) != 0) err = errno;
    // The descriptor is closed even after an error, but a close error never hides an earlier one.
    if (::close(fd) != 0 && !err) err = errno;
    return err;
}

// Temporary files an interrupted save left behind (an hour old: another running game may be
// writing one right now).
void removeStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    auto now = fs::file_time_type::clock::now();
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(kTempPrefix, 0) != 0 || !name.ends_with(kTempSuffix)) continue;
        // A separate error code, because the loop stops on `ec`: one unreadable entry must not end
        // the sweep.
        std::error_code tec;
        auto when = fs::last_write_time(it->path(), tec);
        if (!tec && now - when > std::chrono::hours(1)) fs::remove(it->path(), tec);
    }
}

// Flushes the folder entry, since fsync() on the file alone need not make its new name survive a
// crash. It is a best effort: the photo is already in place.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

enum class Placing { Rename, Link, Copy };

}  // namespace

std::string numberedName(const std::string& fileName, int n) {
    if (n <= 0) return fileName;
    // The number goes before the last dot: "a.b.png" with 2 gives "a.b_2.png". Without a dot, or
    // with only a leading one, it goes at the end.
    size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0) return fileName + "_" + std::to_string(n);
    return fileName.substr(0, dot) + "_" + std::to_string(n) + fileName.substr(dot);
}

NewFile writeNewFile(const std::string& folderName, const std::string& fileName,
                     const std::vector<uint8_t>& bytes, const WriteChunk& write) {
    fs::path folder(folderName);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        std::string why = "cannot make the album folder: ";
        why += ec ? ec.message() : std::string("a file is in its place");
        return {false, "", why};
    }
    removeStaleTemporaries(folder);

    std::string tmp = (folder / kTempTemplate).string();
    // mkostemps() replaces the X characters inside `tmp` itself and creates the file for its owner
    // only, hence the wider mode set next. The file shares the album folder because neither a
    // rename nor a hard link can cross file systems.
    int fd = ::mkostemps(tmp.data(), int(std::strlen(kTempSuffix)), O_CLOEXEC);
    if (fd < 0) {
        std::string why = "cannot write into the album folder: ";
        why += reason(errno);
        return {false, "", why};
    }
    ::fchmod(fd, 0644);
    if (int err = fillAndClose(fd, bytes, write)) {
        ::unlink(tmp.c_str());
        return {false, "", reason(err)};
    }

    // The no-replace rename is all-or-nothing; file systems without it get a hard link, and
    // those without links (memory cards) an exclusive create and a copy.
    Placing how = Placing::Rename;
    // With "photo.png" and "photo_1.png" present, n = 0 and 1 meet EEXIST and n = 2 gives
    // "photo_2.png". `how` lives outside the loop and only moves forward, so a refused method is
    // not tried again.
    for (int n = 0; n <= kMaxNumber; ++n) {
        std::string target = (folder / numberedName(fileName, n)).string();
        if (how == Placing::Rename) {
            if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) ==
                0) {
                syncFolder(folder);
                return {true, target, ""};
            }
            if (errno == EEXIST) continue;
            if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
                // errno is saved first because unlink() may change it.
                int err = errno;
                ::unlink(tmp.c_str());
                return {false, "", reason(err)};
            }
            // The same n goes on to the next method below, so no number is skipped.
            how = Placing::Link;
        }
        if (how == Placing::Link) {
            // The link is a second name for the same file, so removing the temporary name leaves
            // the photo whole.
            if (::link(tmp.c_str(), target.c_str()) == 0) {
                ::unlink(tmp.c_str());
                syncFolder(folder);
                return {true, target, ""};
            }
            if (errno == EEXIST) continue;
            if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) {
                int err = errno;
                ::unlink(tmp.c_str());
                return {false, "", reason(err)};
            }
            how = Placing::Copy;
        }
        int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (out < 0 && errno == EEXIST) continue;
        // The copy is written from memory again, with the same flush and error handling as the
        // temporary file.
        int err = out < 0 ? errno : fillAndClose(out, bytes, write);
        if (err && out >= 0) ::unlink(target.c_str());  // ours: made by the exclusive create
        ::unlink(tmp.c_str());
        if (err) return {false, "", reason(err)};
        syncFolder(folder);
        return {true, target, ""};
    }
    ::unlink(tmp.c_str());
    return {false, "", "every name for this photo is taken"};
}

}  // namespace quorvel
