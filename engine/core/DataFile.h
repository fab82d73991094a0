#pragma once
// Reading files that come from outside the program (data, settings, pictures, sounds) with
// bounds: only regular files, and no larger than their kind can sensibly be, so a device, a
// pipe or a runaway file is refused with a clear reason instead of being read forever.

#include "engine/core/DataError.h"

#include <cstddef>
#include <string>

namespace quorvel {

enum class FileKind { Data, Settings, Picture, Sound };

// The largest file of that kind the game accepts, in bytes.
size_t maxFileBytes(FileKind kind);

// Reads the whole file into `out`. On failure returns false and says why in `err`, naming the
// file ("PATH: not a regular file", "PATH: 3 GB is more than the 16 MB a data file may have",
// ...); its kind is MissingFile when there is no such file, Unreadable otherwise.
bool readDataFile(const std::string& path, FileKind kind, std::string& out, DataError& err);

// The same checks without reading, for decoders that open the file themselves.
bool checkDataFile(const std::string& path, FileKind kind, DataError& err);

}  // namespace quorvel
