#include "engine/settings/Settings.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quorvel {

bool writeFileAtomic(const std::string& path, const std::string& data) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

Settings::Settings(std::string filePath) : path_(std::move(filePath)) {
    load();
}

Settings::~Settings() {
    if (dirty_) save();
}

void Settings::load() {
    values_.clear();
    if (path_.empty()) return;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // first run
    std::stringstream ss;
    ss << in.rdbuf();
    DataError err;
    auto j = parseJson(ss.str(), path_, err);
    // A damaged file reads as empty: the game starts with its defaults.
    if (!j || !j->is_object()) {
        log::warn(path_ + ": unreadable settings file; starting from defaults");
        return;
    }
    for (auto it = j->begin(); it != j->end(); ++it)
        if (it->is_number_integer()) values_[it.key()] = it->get<int>();
}

int Settings::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Settings::setInt(const std::string& key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_ = true;
}

bool Settings::hasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void Settings::deleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

bool Settings::save() {
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    Json j = Json::object();
    for (auto& [k, v] : values_)
        j[k] = v;
    if (!writeFileAtomic(path_, j.dump(2) + "\n")) {
        log::error(path_ + ": cannot write the settings file");
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace quorvel
