/*
 * Reads a JSON object of integers into a map once, at construction, and writes the whole map back
 * on request. The setters touch only the map and the flags that tell whether a write is due;
 * save() turns the map into text and clears those flags on success. The destructor makes a last
 * write if one is still due. A file that cannot be read or parsed is moved aside during loading,
 * so that the next save does not overwrite it.
 */
#include "engine/settings/Settings.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"

#include <ctime>
#include <filesystem>

namespace quorvel {

namespace {
// Damaged files kept aside with the same second in their name.
constexpr int kMostKeptAside = 999;
}  // namespace

Settings::Reader Settings::fileReader() {
    return [](const std::string& path, std::string& out, DataError& error) {
        return readDataFile(path, FileKind::Settings, out, error);
    };
}

Settings::Settings(std::string filePath, Reader reader) : path_(std::move(filePath)) {
    load(reader);
}

Settings::~Settings() {
    if (dirty()) save();
}

void Settings::keepAside(const std::string& why) {
    // Kept for whoever wants to look at it; the game goes on from its defaults. A file kept
    // aside earlier (even in the same second) is never replaced: the next free name is used.
    const std::string stem = path_ + ".damaged-" + std::to_string(std::time(nullptr));
    storage::Written moved;
    // Tries the bare stem, then stem-1 up to stem-999. Only a taken name moves on to the next;
    // after any other error another name would not help.
    for (int n = 0; n <= kMostKeptAside && !moved.ok; ++n) {
        moved = storage::renameWithoutReplacing(path_, n ? stem + "-" + std::to_string(n) : stem);
        if (!moved.ok && !moved.nameTaken) break;
    }
    if (!moved.ok) {
        log::warn(path_ + ": " + why +
                  "; starting from defaults (cannot move it aside: " + moved.error + ")");
        return;
    }
    setAside_ = moved.path;
    log::warn(path_ + ": " + why + "; kept as " + moved.path + ", starting from defaults");
}

void Settings::load(const Reader& reader) {
    namespace fs = std::filesystem;
    values_.clear();
    if (path_.empty()) return;
    {
        fs::path p(path_);
        storage::removeStaleTemporaries(p.parent_path().string(), p.filename().string());
    }
    std::error_code ec;
    // Does not follow links, so a link whose target is gone goes to the reader instead of passing
    // for a first run.
    fs::file_status st = fs::symlink_status(path_, ec);
    if (!fs::exists(st)) return;  // first run
    if (fs::is_directory(st)) {
        log::warn(path_ + ": a folder is in the settings file's place; starting from defaults");
        return;
    }
    std::string text;
    DataError err;
    if (!reader(path_, text, err)) {
        keepAside(err.message);
        return;
    }
    auto j = parseJson(text, path_, err);
    if (!j || !j->is_object()) {
        keepAside(j ? "expected an object of integers" : err.message);
        return;
    }
    // A skipped entry costs only itself, but it is absent from the map and so from the next file
    // written.
    for (auto it = j->begin(); it != j->end(); ++it)
        if (it->is_number_integer() && fitsInt(*it)) values_[it.key()] = it->get<int>();
}

int Settings::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Settings::setInt(const std::string& key, int value) {
    auto it = values_.find(key);
    // An equal value leaves failed_ alone too, so it does not bring on another try at a failed
    // write.
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_ = true;
    failed_ = false;
}

bool Settings::hasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void Settings::deleteKey(const std::string& key) {
    if (values_.erase(key)) {
        dirty_ = true;
        failed_ = false;
    }
}

// Does not look at dirty(), so a direct call also retries after a failure.
bool Settings::save() {
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    Json j = Json::object();
    for (auto& [k, v] : values_)
        j[k] = v;
    // Written compactly and never larger than a start accepts, so what is written reads back.
    std::string text = j.dump() + "\n";
    std::string error;
    // Checked before the replacement starts, so the old file stays as it was.
    if (text.size() > maxFileBytes(FileKind::Settings)) {
        error = path_ + ": " + std::to_string(text.size()) +
                " bytes are more than a settings file may have";
    } else if (storage::Written w = storage::replaceFile(path_, text); !w.ok) {
        error = w.error;
    }
    if (!error.empty()) {
        if (!reported_) log::error(error + "; the settings are kept until the next change");
        reported_ = true;
        failed_ = true;
        return false;
    }
    dirty_ = failed_ = reported_ = false;
    return true;
}

}  // namespace quorvel
