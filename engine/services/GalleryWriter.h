#pragma once
// Puts a new file into a gallery album folder: whole or not at all, and never over a file that
// is already there. The bytes go into a hidden temporary file in the same folder, are flushed
// to the disk and then given their name with a no-replace rename; when the name is taken the
// next free one of "name_1.png", "name_2.png", … is used.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvel {

struct NewFile {
    bool written = false;
    std::string path;   // where it lies when written
    std::string error;  // why not, in a few words
};

// The write(2) the writer uses; tests put a full disk in its place.
using WriteChunk = std::function<ssize_t(int fd, const void* data, size_t size)>;

// `fileName` is one plain name. Makes the folder when it is missing.
NewFile writeNewFile(const std::string& folder, const std::string& fileName,
                     const std::vector<uint8_t>& bytes, const WriteChunk& write = {});

// "name.png" for 0, "name_1.png" for 1, …
std::string numberedName(const std::string& fileName, int n);

}  // namespace quorvel
