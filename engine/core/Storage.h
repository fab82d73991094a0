#pragma once
// The one way the game puts files on its storage (settings, prepared pictures, photos): a file
// is written whole under a temporary name beside its place and only then given its name, so a
// reader, a crash or a power cut sees the old file or the new one, never half of one.
//
// Storage.cpp holds what every kind of storage shares; each kind's own part is behind
// StoragePlatform.h (StorageDesktop.cpp for a POSIX file system, StorageWeb.cpp for a browser).
// Every call answers what really happened; a write that did not complete is never reported as
// done.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quorvel::storage {

// Tests stand in for the disk: called before each piece goes out with the bytes still to
// write, it answers how many of them fit now (fewer than asked ends the write as a full disk
// does). It may wait, as a slow disk does.
using Room = std::function<size_t(size_t wanted)>;

struct WriteOptions {
    // Flushed to the disk before it takes its name. A copy that can be made again (a cache)
    // need not wait for the disk.
    bool durable = true;
    Room room;
};

// What became of a write.
struct Written {
    bool ok = false;
    std::string path;        // where the file lies, when written
    std::string error;       // "PATH: why" when not
    bool nameTaken = false;  // not renamed because something already has the name
};

// Replaces the file at `path` with `bytes` (making its folder when needed).
Written replaceFile(const std::string& path, std::string_view bytes,
                    const WriteOptions& options = {});

// Puts `bytes` into `folder` as a new file named `fileName`, or "name_1.ext", "name_2.ext", …
// when that is taken: nothing already there is ever replaced, however many writers race.
Written addFile(const std::string& folder, const std::string& fileName, std::string_view bytes,
                const WriteOptions& options = {});

// "name.png" for 0, "name_1.png" for 1, …
std::string numberedName(const std::string& fileName, int n);

// Gives the file at `from` the name `to` unless something already has that name (then
// `nameTaken` is set).
Written renameWithoutReplacing(const std::string& from, const std::string& to);

// Whether `fileName` (a plain name) is one of the temporary names a write uses.
bool isTemporaryName(const std::string& fileName);
// Whether `path` is a temporary file whose writer is gone (an interrupted write).
bool isStaleTemporary(const std::string& path);
// Removes the stale temporary files in `folder`; only those of `forFile` when it is given.
// Returns how many went.
int removeStaleTemporaries(const std::string& folder, const std::string& forFile = "");

// Bytes that can still be written in `folder` (or the nearest folder above it that exists);
// 0 when that cannot be told.
uint64_t freeBytes(const std::string& folder);

}  // namespace quorvel::storage
