#pragma once
// What each kind of storage does its own way (StorageDesktop.cpp on a POSIX file system,
// StorageWeb.cpp in a browser), and the helpers both use; Storage.cpp holds the rest, the same
// for both.

#include "engine/core/Storage.h"

#include <string>
#include <string_view>

namespace quorvel::storage {

// How many numbered names addFile tries after the plain one.
constexpr int kMaxNumber = 9999;
// A failed write: "PATH: why".
Written failed(const std::string& path, const std::string& why);
// "cannot write (No space left on device)".
std::string writeReason(int err);

}  // namespace quorvel::storage

namespace quorvel::storage::platform {

// The process number a temporary name carries.
long processId();
// Whether no running program has that process number (its temporaries are left over).
bool processGone(long pid);
// Writes `bytes` to a file that must not exist yet, as much as `options.room` lets through,
// flushed when the write is durable; 0 or the errno of the failure.
int writeNewFile(const std::string& path, std::string_view bytes, const WriteOptions& options);
// Renames `from` over `to`; 0 or the errno of the failure.
int renameOver(const std::string& from, const std::string& to);
// A file took its name in `folder`: a durable write makes the name last.
void placed(const std::string& folder, const WriteOptions& options);
// Gives the written temporary `tmp` the first free name of `folder`/`fileName`,
// "name_1.ext", … (never replacing a file, however many writers race); `tmpGone` is set when
// `tmp` itself took the name. A failure names `folder`/`fileName`.
Written placeUnderFreeName(const std::string& tmp, bool& tmpGone, const std::string& folder,
                           const std::string& fileName, std::string_view bytes,
                           const WriteOptions& options);

}  // namespace quorvel::storage::platform
