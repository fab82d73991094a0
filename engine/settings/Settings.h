#pragma once
// Stored settings: integers by key in one file. Writes are batched and flushed at the end of
// a frame through a temporary file and a rename, so a crash never leaves half a file.

#include <map>
#include <string>

namespace quorvel {

class Settings {
public:
    // An empty path keeps the values in memory only.
    explicit Settings(std::string filePath);
    ~Settings();

    int getInt(const std::string& key, int defaultValue = 0) const;
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    // Writes pending changes now. False when the file could not be written.
    bool save();
    bool dirty() const { return dirty_; }
    const std::string& path() const { return path_; }

private:
    void load();
    std::string path_;
    std::map<std::string, int> values_;
    bool dirty_ = false;
};

// Writes `data` to `path` through a temporary file in the same folder and a rename.
bool writeFileAtomic(const std::string& path, const std::string& data);

}  // namespace quorvel
