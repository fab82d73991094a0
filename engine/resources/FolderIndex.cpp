/*
 * Answers file lookups from folder listings kept in a map. holdsFile() splits the path and, under
 * the mutex, has folder() list the directory on first use; an entry whose type the listing leaves
 * open is settled by one stat. forget() empties the map, so later lookups read the disk again.
 */
#include "engine/resources/FolderIndex.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace quorvel {

// Call with mutex_ held; the reference lasts until forget().
FolderIndex::Folder& FolderIndex::folder(const std::string& rel) const {
    auto it = folders_.find(rel);
    if (it != folders_.end()) return it->second;
    // Stored before opendir, so a missing folder is remembered as empty.
    Folder& f = folders_[rel];
    std::string path = rel.empty() ? root_ : root_ + "/" + rel;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
    if (!dir) return f;
    while (const dirent* e = ::readdir(dir.get())) {
        Kind k = Kind::Other;
        if (e->d_type == DT_REG)
            k = Kind::File;
        else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN)
            k = Kind::Unknown;
        f.entries.emplace(e->d_name, k);
    }
    return f;
}

void FolderIndex::forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    folders_.clear();
}

bool FolderIndex::holdsFile(const std::string& relPath) const {
    size_t slash = relPath.rfind('/');
    std::string dir = slash == std::string::npos ? "" : relPath.substr(0, slash);
    std::string name = slash == std::string::npos ? relPath : relPath.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;
    std::lock_guard<std::mutex> lock(mutex_);
    Folder& f = folder(dir);
    auto it = f.entries.find(name);
    if (it == f.entries.end()) return false;
    // stat follows links: one to a regular file becomes File, a dangling one Other.
    if (it->second == Kind::Unknown) {
        struct stat st {};
        std::string full = root_ + "/" + relPath;
        it->second =
            ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
    }
    return it->second == Kind::File;
}

}  // namespace quorvel
