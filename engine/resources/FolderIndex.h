#pragma once
// What one resource root holds, read a folder at a time and remembered for the run: once a
// folder has been read, asking for any file in it costs no system call. Only for roots whose
// files do not change while the game runs (the installed data), or change only by additions
// the owner is told of (forget()).

#include <mutex>
#include <string>
#include <unordered_map>

namespace quorvel {

class FolderIndex {
public:
    explicit FolderIndex(std::string root) : root_(std::move(root)) {}
    const std::string& root() const { return root_; }
    // True when root/relPath is a regular file, or a link to one.
    bool holdsFile(const std::string& relPath) const;
    // Files were added (a downloaded data package): folders are read again when next asked.
    void forget();

private:
    enum class Kind { File, Other, Unknown };  // Unknown: a link, told on first use
    struct Folder {
        std::unordered_map<std::string, Kind> entries;  // empty when the folder is missing
    };
    std::string root_;
    mutable std::mutex mutex_;  // lookups come from the loading threads too
    mutable std::unordered_map<std::string, Folder> folders_;

    Folder& folder(const std::string& rel) const;
};

}  // namespace quorvel
