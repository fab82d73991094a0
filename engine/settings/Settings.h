#pragma once
// Stored settings: integers by key in one file. Writes are batched and flushed at the end of
// a frame through a temporary file and a rename, so a crash never leaves half a file.

#include "engine/core/DataFile.h"

#include <functional>
#include <map>
#include <string>

namespace quorvel {

class Settings {
public:
    // How the file is read; tests put a failing one in. Same contract as readDataFile.
    using Reader = std::function<bool(const std::string& path, std::string& out, DataError& error)>;
    static Reader fileReader();

    // An empty path keeps the values in memory only.
    explicit Settings(std::string filePath, Reader reader = fileReader());
    ~Settings();

    int getInt(const std::string& key, int defaultValue = 0) const;
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    // Writes pending changes now. False when the file could not be written.
    bool save();
    // Changes wait to be written. After a failed write this stays false until the next change,
    // so a path that cannot be written is tried once per change, not once per frame.
    bool dirty() const { return dirty_ && !failed_; }
    const std::string& path() const { return path_; }
    // Where a file that could not be used was moved at start, or "".
    const std::string& setAside() const { return setAside_; }

private:
    void load(const Reader& reader);
    void keepAside(const std::string& why);
    std::string path_;
    std::string setAside_;
    std::map<std::string, int> values_;
    bool dirty_ = false;
    bool failed_ = false;    // the last write failed and nothing changed since
    bool reported_ = false;  // the failure was logged; logged again only after a success
};

}  // namespace quorvel
