#pragma once
// The user's data folder (settings, temporary files): one level under the XDG data home,
// "$XDG_DATA_HOME/quorvel" or "~/.local/share/quorvel". Earlier builds used a second level
// ("quorvel/quorvel"); its files are moved up once.

#include <string>
#include <vector>

namespace quorvel {

// The folder for this user, "" when neither XDG_DATA_HOME nor HOME is set.
std::string defaultDataFolder();

struct DataFolderMove {
    std::vector<std::string> moved;  // names moved from the old folder
    std::vector<std::string> kept;   // names left there because the new folder has them
};

// Moves every entry of `oldDir` into `newDir` without overwriting anything, removes `oldDir`
// when it is left empty and logs each name. Nothing happens when `oldDir` does not exist.
DataFolderMove moveDataFolder(const std::string& oldDir, const std::string& newDir);

// defaultDataFolder(), with the files of the old two-level folder moved into it.
std::string prepareDefaultDataFolder();

}  // namespace quorvel
