/*
 * Keeps integer settings in a map that is filled from a JSON file on construction and written back
 * by save(). Changes only mark the object dirty, and the destructor saves whatever is still
 * pending. A file that cannot be read or parsed is renamed out of the way, and the values start
 * empty, so getInt() answers with the caller's defaults.
 */
#include "engine/settings/Settings.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <ctime>
#include <filesystem>

namespace quorvel {

Settings::Reader Settings::fileReader() {
    return [](const std::string& path, std::string& out, std::string& error) {
        return readDataFile(path, FileKind::Settings, out, error);
    };
}

Settings::Settings(std::string filePath, Reader reader) : path_(std::move(filePath)) {
    load(reader);
}

Settings::~Settings() {
    if (dirty()) save();
}

// setAside_ is set only once the rename has worked, so an empty value also covers a file that
// could not be moved.
void Settings::keepAside(const std::string& why) {
    namespace fs = std::filesystem;
    // Kept for whoever wants to look at it; the game goes on from its defaults.
    std::string aside = path_ + ".damaged-" + std::to_string(std::time(nullptr));
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        log::warn(path_ + ": " + why +
                  "; starting from defaults (cannot move it aside: " + ec.message() + ")");
        return;
    }
    setAside_ = aside;
    log::warn(path_ + ": " + why + "; kept as " + aside + ", starting from defaults");
}

void Settings::load(const Reader& reader) {
    namespace fs = std::filesystem;
    values_.clear();
    if (path_.empty()) return;
    removeStaleTemporaries(path_);
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as present
    // and goes on to the reader instead of passing for a first run.
    fs::file_status st = fs::symlink_status(path_, ec);
    if (!fs::exists(st)) return;  // first run
    if (fs::is_directory(st)) {
        log::warn(path_ + ": a folder is in the settings file's place; starting from defaults");
        return;
    }
    std::string text, error;
    if (!reader(path_, text, error)) {
        const std::string prefix = path_ + ": ";
        // The log lines in keepAside() begin with the path already, so a reader's error that
        // starts with it is trimmed to avoid naming the file twice.
        keepAside(error.compare(0, prefix.size(), prefix) == 0 ? error.substr(prefix.size())
                                                               : error);
        return;
    }
    DataError err;
    auto j = parseJson(text, path_, err);
    if (!j || !j->is_object()) {
        keepAside(j ? "expected an object of integers" : err.message);
        return;
    }
    // Entries that are not integers, or do not fit an int, are skipped one by one; the rest of the
    // file still counts.
    for (auto it = j->begin(); it != j->end(); ++it)
        if (it->is_number_integer() && fitsInt(*it)) values_[it.key()] = it->get<int>();
}

int Settings::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Settings::setInt(const std::string& key, int value) {
    auto it = values_.find(key);
    // Storing the same value again is no change: it causes no write and does not re-arm one that
    // failed.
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

bool Settings::save() {
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    Json j = Json::object();
    for (auto& [k, v] : values_)
        j[k] = v;
    std::string error;
    // On failure dirty_ stays set and failed_ holds back further attempts through dirty(), while a
    // direct call to save() still tries again.
    if (!writeFileAtomic(path_, j.dump(2) + "\n", &error)) {
        if (!reported_) log::error(error + "; the settings are kept until the next change");
        reported_ = true;
        failed_ = true;
        return false;
    }
    dirty_ = failed_ = reported_ = false;
    return true;
}

}  // namespace quorvel
