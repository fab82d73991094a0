#pragma once
// String tables, the ordered list of locales and the selected one. Initialisation reads the
// tables as a background job and completes at the end of a later frame.

#include "engine/core/DataError.h"
#include "engine/core/JobService.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "engine/settings/SettingKey.h"

namespace quorvel {

class Resources;
class World;

struct Locale {
    std::string code;  // "ko", "en", "zh-Hans", …
    std::string name;  // display name in its own language
};

class Localization {
public:
    static Localization& instance();
    // The chosen language: its place in the first table's locale list; -1 when none was
    // chosen (the system's language is taken).
    static constexpr SettingKey kLanguage{"LanguageIdx", -1, -1, 255};

    // Starts reading `tables` (names under localization/) through the game's resources, as one
    // of its jobs; the first table's locale list is the game's. `storedIndex` (the player's last
    // choice, -1 for none) wins over the system language when it names a locale of the list.
    // Safe to call again: it starts over.
    void initialize(World& game, std::vector<std::string> tables, std::string systemLanguage,
                    int storedIndex = -1);
    // Completes a finished initialisation (the engine calls it at the end of each frame).
    void poll();
    bool isInitialized() const { return initialized_; }
    // Completes initialisation now, reading the tables here if the job has not (tests,
    // headless start-up).
    void waitUntilInitialized();
    // Whether the last initialisation read its tables; false and why when it could not.
    bool tablesRead(DataError& err) const;

    const std::vector<Locale>& availableLocales() const { return locales_; }
    int selectedIndex() const { return selected_; }
    const Locale* selectedLocale() const;
    void selectLocale(int index);
    void selectLocale(const std::string& code);
    std::function<void()> onLocaleChanged;

    // The texts of one table: key → locale code → text.
    using Texts = std::map<std::string, std::map<std::string, std::string>>;
    // A text that breaks a rule of the game's: its key, its locale and why.
    struct Refusal {
        std::string key, locale, why;
    };
    // A rule the texts of a table must keep, run on each table as it loads; the texts it
    // refuses are dropped (and logged with the file and place), so English stands in for them.
    using TextCheck =
        std::function<std::vector<Refusal>(const std::string& table, const Texts& texts)>;
    // Sets the check named `name` (setting it again replaces it); checks outlive reset().
    void setCheck(const std::string& name, TextCheck check);

    // The text for `key` in the selected locale, else English, else the key itself.
    std::string getString(const std::string& table, const std::string& key) const;

    // "ko_KR.UTF-8" → "ko", "zh_TW" → "zh-Hant", "zh_CN" → "zh-Hans", "" → "en", and the
    // old code "in" → "id": the one mapping from a system's language to a locale code.
    static std::string normaliseLanguage(const std::string& posixLocale);
    static std::string systemLanguage();

    void reset();

private:
    struct Loaded {
        std::vector<Locale> locales;
        std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> tables;
        bool failed = false;
        DataError error;
    };
    void adopt(Loaded loaded);
    void applyChecks();
    std::map<std::string, TextCheck> checks_;
    static Loaded read(Resources& resources, const std::vector<std::string>& tables);
    std::shared_ptr<Loaded> loaded_;  // filled by the job
    Job pending_;
    std::string wantLanguage_;
    int storedIndex_ = -1;
    bool initialized_ = false;
    DataError error_;
    bool failed_ = false;
    std::vector<Locale> locales_;
    std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> tables_;
    int selected_ = -1;
};

// Starts loading the string tables for a running engine, selecting the stored "LanguageIdx"
// when there is one, else the system language; headless runs finish loading at the end of the
// first frame so they stay reproducible.
void startLocalization(World& engine, std::vector<std::string> tables);

}  // namespace quorvel
