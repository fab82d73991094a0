/*
 * Loads string tables on a background job and looks up texts in them. initialize() clears the old
 * state and starts read(), which fills a result object shared with the job. Once the job is done,
 * poll() hands that result to adopt(), which takes over the tables, runs the text checks and picks
 * a locale. Until then lookups find no tables and return their keys. startLocalization() ties this
 * to the engine, completing the load at the end of a frame and resetting at shutdown.
 */
#include "engine/localization/Localization.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/settings/Settings.h"

#include <cstdlib>
#include <utility>

namespace quorvel {

Localization& Localization::instance() {
    static Localization l;
    return l;
}

// checks_ and onLocaleChanged are left alone, so they carry over to the next initialize(). The job
// holds its own reference to its result, so dropping loaded_ cannot free it under a running read.
void Localization::reset() {
    pending_.cancel();
    loaded_.reset();
    initialized_ = false;
    failed_ = false;
    error_ = {};
    locales_.clear();
    tables_.clear();
    selected_ = -1;
}

void Localization::initialize(World& game, std::vector<std::string> tables,
                              std::string systemLanguage, int storedIndex) {
    // Has to come first, as it clears the loaded_ and pending_ that are set below.
    reset();
    wantLanguage_ = std::move(systemLanguage);
    storedIndex_ = storedIndex;
    Resources* res = &game.resources();
    auto loaded = std::make_shared<Loaded>();
    loaded_ = loaded;
    // The job captures no member of this object: it writes only through its shared pointer, so the
    // result of an earlier load can never land in a later one.
    pending_ = game.jobs().run("string tables", [res, loaded, tables = std::move(tables)] {
        *loaded = read(*res, tables);
    });
}

// The first bad file ends the read, but the locales and texts gathered before it stay in the
// result.
Localization::Loaded Localization::read(Resources& resources,
                                        const std::vector<std::string>& tables) {
    Loaded out;
    for (size_t t = 0; t < tables.size(); ++t) {
        std::string file = "localization/" + tables[t] + ".json";
        DataError err;
        std::string text;
        if (!resources.readText(file, text, err)) {
            out.failed = true;
            out.error = {file, "", "missing string table", DataError::Kind::MissingFile};
            return out;
        }
        auto j = parseJson(text, file, err);
        JsonReader r(file);
        if (!j) {
            out.failed = true;
            out.error = err;
            return out;
        }
        if (!r.expectObject(*j, "") || !r.onlyKeys(*j, "", {"locales", "entries"})) {
            out.failed = true;
            out.error = r.error();
            return out;
        }
        // Later tables may carry a "locales" key too, but it is ignored.
        if (t == 0) {
            if (!j->contains("locales") || !r.expectArray((*j)["locales"], "/locales")) {
                out.failed = true;
                // An absent key leaves the reader without an error, so that case needs one built
                // by hand.
                out.error =
                    r.ok() ? DataError{file, "/locales", "expected the locale list"} : r.error();
                return out;
            }
            const Json& ls = (*j)["locales"];
            for (size_t i = 0; i < ls.size(); ++i) {
                std::string p = "/locales/" + std::to_string(i);
                // The break only ends the list; the r.ok() test at the end of the table turns it
                // into a failed load.
                if (!r.expectObject(ls[i], p) || !r.onlyKeys(ls[i], p, {"code", "name"})) break;
                out.locales.push_back({r.string(ls[i], p, "code"), r.string(ls[i], p, "name")});
            }
        }
        // Creates the table even when the file has no entries, so the checks still run on it.
        auto& table = out.tables[tables[t]];
        if (j->contains("entries")) {
            const Json& es = (*j)["entries"];
            if (r.expectObject(es, "/entries"))
                for (auto it = es.begin(); it != es.end(); ++it) {
                    std::string p = JsonReader::child("/entries", it.key());
                    if (!r.expectObject(*it, p)) break;
                    for (auto lt = it->begin(); lt != it->end(); ++lt) {
                        if (!r.isString(*lt, JsonReader::child(p, lt.key()))) break;
                        table[it.key()][lt.key()] = lt->get<std::string>();
                    }
                }
        }
        if (!r.ok()) {
            out.failed = true;
            out.error = r.error();
            return out;
        }
    }
    return out;
}

// Also true while a load is still running, because reset() clears the failure. err is written only
// on failure.
bool Localization::tablesRead(DataError& err) const {
    if (!failed_) return true;
    err = error_;
    return false;
}

// A failed load counts as initialized too, and whatever it read before the error is still put to
// use.
void Localization::adopt(Loaded loaded) {
    initialized_ = true;
    failed_ = loaded.failed;
    error_ = loaded.error;
    if (failed_) log::error(error_.str());
    locales_ = std::move(loaded.locales);
    tables_ = std::move(loaded.tables);
    applyChecks();
    selected_ = -1;
    int english = -1;
    for (size_t i = 0; i < locales_.size(); ++i) {
        if (locales_[i].code == wantLanguage_) selected_ = int(i);
        if (locales_[i].code == "en") english = int(i);
    }
    // With locales en, ko, ja and a wanted "ko", index 1 is picked; a stored 2 then overrides it,
    // while a stored 7 is out of range and leaves 1. The wanted code must match exactly, otherwise
    // English or else the first locale is taken.
    if (selected_ < 0) selected_ = english >= 0 ? english : (locales_.empty() ? -1 : 0);
    if (storedIndex_ >= 0 && storedIndex_ < int(locales_.size())) selected_ = storedIndex_;
}

void Localization::poll() {
    if (!loaded_ || !pending_.done()) return;
    pending_ = Job();
    // loaded_ is emptied before adopt() runs, so each load is adopted once and later polls return
    // at once.
    adopt(std::move(*std::exchange(loaded_, nullptr)));
}

void Localization::waitUntilInitialized() {
    if (!loaded_) return;
    pending_.finish();
    poll();
}

void Localization::setCheck(const std::string& name, TextCheck check) {
    checks_[name] = std::move(check);
}

void Localization::applyChecks() {
    for (auto& [table, texts] : tables_)
        for (const auto& [name, check] : checks_) {
            if (!check) continue;
            // Each refusal owns its strings, so erasing from texts does not disturb this walk. A
            // refusal naming an unknown key or locale is skipped without a log line.
            for (const Refusal& r : check(table, texts)) {
                auto key = texts.find(r.key);
                if (key == texts.end() || !key->second.erase(r.locale)) continue;
                log::error("localization/" + table + ".json: " +
                           JsonReader::child(JsonReader::child("/entries", r.key), r.locale) +
                           ": " + r.why + "; the English text stands in");
            }
        }
}

const Locale* Localization::selectedLocale() const {
    return selected_ >= 0 && selected_ < int(locales_.size()) ? &locales_[size_t(selected_)]
                                                              : nullptr;
}

void Localization::selectLocale(int index) {
    if (index < 0 || index >= int(locales_.size()) || index == selected_) return;
    // Set before the callback, so a listener that calls getString() already gets the new language.
    selected_ = index;
    if (onLocaleChanged) onLocaleChanged();
}

void Localization::selectLocale(const std::string& code) {
    for (size_t i = 0; i < locales_.size(); ++i)
        if (locales_[i].code == code) selectLocale(int(i));
}

std::string Localization::getString(const std::string& table, const std::string& key) const {
    auto t = tables_.find(table);
    if (t == tables_.end()) return key;
    auto e = t->second.find(key);
    if (e == t->second.end()) return key;
    if (const Locale* l = selectedLocale()) {
        auto it = e->second.find(l->code);
        // An empty text counts as missing: with "ko" empty and "en" set to "Start", the result is
        // "Start".
        if (it != e->second.end() && !it->second.empty()) return it->second;
    }
    auto en = e->second.find("en");
    return en != e->second.end() ? en->second : key;
}

std::string Localization::normaliseLanguage(const std::string& posix) {
    std::string s = posix.substr(0, posix.find_first_of(".@"));
    if (s.empty() || s == "C" || s == "POSIX") return "en";
    std::string lang = s.substr(0, s.find_first_of("_-"));
    if (lang == "in") lang = "id";  // the code Indonesian had before
    // Skips the separator: "ko_KR" gives "KR". The offset still fits after "in" became "id", since
    // both have two letters.
    std::string region = s.size() > lang.size() ? s.substr(lang.size() + 1) : "";
    if (lang == "zh") {
        if (region == "TW" || region == "HK" || region == "MO" || region == "Hant")
            return "zh-Hant";
        if (region == "CN" || region == "SG" || region == "Hans") return "zh-Hans";
        return "zh";
    }
    return lang;
}

std::string Localization::systemLanguage() {
    // An empty variable counts as unset. The first one with a value decides, even when it is "C",
    // which gives "en".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return normaliseLanguage(v);
    return "en";
}

void startLocalization(World& engine, std::vector<std::string> tables) {
    Localization& l = Localization::instance();
    int stored = Localization::kLanguage.read(engine.settings());
    l.initialize(engine, std::move(tables), Localization::systemLanguage(), stored);
    bool headless = engine.options().headless;
    // The loading thread reads through the engine's resources: finish it before they go. The
    // tables and the choice go with the game, so a host that loads none starts without them.
    engine.hooks().shutdown.push_back([] {
        Localization::instance().reset();
        Localization::instance().onLocaleChanged = nullptr;
    });
    // Once the load is adopted both calls return at once, so the hook can stay for the whole run.
    engine.hooks().endOfFrame.push_back([headless] {
        if (headless)
            Localization::instance().waitUntilInitialized();
        else
            Localization::instance().poll();
    });
}

}  // namespace quorvel
