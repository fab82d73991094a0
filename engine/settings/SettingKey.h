#pragma once
// A setting, declared once by the code that owns it, with its default and its range. Every
// read and write goes through the declaration, so a misspelt key fails to compile instead of
// reading the default, and a value out of range (an edited or an older file) never gets in.

#include "engine/settings/Settings.h"

#include <algorithm>

namespace quorvel {

struct SettingKey {
    const char* name;
    int defaultValue;
    int min;
    int max;

    bool stored(const Settings& s) const { return s.hasKey(name); }
    // The stored value brought into range; the default when none is stored.
    int read(const Settings& s) const {
        return s.hasKey(name) ? std::clamp(s.getInt(name), min, max) : defaultValue;
    }
    void write(Settings& s, int value) const { s.setInt(name, std::clamp(value, min, max)); }
};

}  // namespace quorvel
