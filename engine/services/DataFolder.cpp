/*
 * Picks the user's data folder from the environment and lifts files out of an older nested folder
 * into it. prepareDefaultDataFolder() asks defaultDataFolder() for the path, then gives
 * moveDataFolder() that path and the "quorvel" folder inside it. A failed rename is logged and
 * leaves the entry where it was, so a later start can try again.
 */
#include "engine/services/DataFolder.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>

namespace quorvel {

namespace fs = std::filesystem;

std::string defaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdg && *xdg == '/') return (fs::path(xdg) / "quorvel").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "quorvel").string();
    return "";
}

DataFolderMove moveDataFolder(const std::string& oldDir, const std::string& newDir) {
    DataFolderMove result;
    std::error_code ec;
    if (oldDir.empty() || !fs::is_directory(oldDir, ec)) return result;
    fs::create_directories(newDir, ec);
    // The entries are listed before the first rename, because changing a folder while iterating
    // over it may skip or repeat names.
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(oldDir, ec))
        entries.push_back(e.path());
    for (const fs::path& from : entries) {
        std::string name = from.filename().string();
        // An inner entry again called "quorvel" maps to the old folder itself, which exists, so it
        // is kept.
        fs::path to = fs::path(newDir) / from.filename();
        // Never overwrite: what the new folder already holds is newer.
        if (fs::exists(fs::symlink_status(to, ec)) || fs::equivalent(from, newDir, ec)) {
            log::warn("data folder: kept " + from.string() + " (" + to.string() + " exists)");
            result.kept.push_back(name);
            continue;
        }
        fs::rename(from, to, ec);
        if (ec) {
            log::error("data folder: cannot move " + from.string() + " to " + to.string() + ": " +
                       ec.message());
            result.kept.push_back(name);
            continue;
        }
        log::warn("data folder: moved " + from.string() + " to " + to.string());
        result.moved.push_back(name);
    }
    // fs::remove() deletes a folder only when it is empty, so entries that could not be listed are
    // not lost with it.
    if (result.kept.empty()) fs::remove(oldDir, ec);
    return result;
}

std::string prepareDefaultDataFolder() {
    std::string dir = defaultDataFolder();
    if (dir.empty()) return dir;
    // The old folder sits inside the new one, under the same name.
    moveDataFolder((fs::path(dir) / "quorvel").string(), dir);
    return dir;
}

}  // namespace quorvel
