/*
 * Answers font queries from a JSON list of files per script, read when a script's face or the best
 * coverage is first asked for. An entry is resolved to a path through the locate callback, and a
 * path once found is kept. Questions about glyphs go to small fonts opened for probing and held
 * until destruction. When a "later" file turns up, the generation goes up, which tells the users
 * of this source to ask again.
 */
#include "engine/text/BundledFontSource.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace quorvel {

namespace {
// The order settles ties in bestCoverage, since a face needs strictly more characters than an
// earlier one to replace it.
constexpr Script kScripts[] = {Script::Latin, Script::Thai, Script::Cjk};
}

BundledFontSource::BundledFontSource(Files files, std::string listPath)
    : files_(std::move(files)), listPath_(std::move(listPath)) {}

BundledFontSource::~BundledFontSource() {
    // Fonts have to be closed while SDL_ttf is still running, so the quit comes last. Null entries
    // are files that failed to open.
    for (auto& [face, font] : probes_)
        if (font) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

void BundledFontSource::readList() {
    if (listRead_) return;
    // Set before the reading, so a missing or malformed list is logged once and not read again for
    // each text.
    listRead_ = true;
    std::string text;
    if (!files_.read || !files_.read(listPath_, text)) {
        log::error(listPath_ + ": the list of bundled fonts is missing; text cannot be drawn");
        return;
    }
    DataError err;
    auto doc = parseJson(text, listPath_, err);
    if (!doc) {
        log::error(err.str());
        return;
    }
    JsonReader r(listPath_);
    if (!r.expectObject(*doc, "") || !r.onlyKeys(*doc, "", {"latin", "thai", "cjk"})) {
        log::error(r.error().str());
        return;
    }
    for (Script s : kScripts) {
        const char* key = scriptName(s);
        if (!doc->contains(key)) continue;
        const Json& j = (*doc)[key];
        std::string at = JsonReader::child("", key);
        if (!r.expectObject(j, at) || !r.onlyKeys(j, at, {"regular", "bold", "index", "later"}))
            break;
        Entry e;
        e.regular = r.string(j, at, "regular");
        e.bold = r.string(j, at, "bold", "");
        e.index = r.integer(j, at, "index", 0);
        e.later = r.boolean(j, at, "later", false);
        if (!r.ok()) break;
        if (e.index < 0) {
            r.fail(JsonReader::child(at, "index"), "a face index is 0 or more");
            break;
        }
        entries_[s] = std::move(e);
    }
    // One bad entry drops the whole list, including the scripts read correctly before it.
    if (!r.ok()) {
        log::error(r.error().str());
        entries_.clear();
    }
}

// While the file is missing, each call asks for its place again, but asked_ lets the fetch or the
// error through once per path.
const std::string& BundledFontSource::locate(Entry& e) {
    if (e.found.empty() && files_.locate) {
        e.found = files_.locate(e.regular);
        if (!e.found.empty()) {
            if (e.later) ++generation_;  // texts drawn without it may be drawn again
        } else if (e.later && files_.fetch && asked_.insert(e.regular).second) {
            log::info("fonts: fetching " + e.regular);
            files_.fetch(e.regular);
        } else if (!e.later && asked_.insert(e.regular).second) {
            log::error(listPath_ + ": " + e.regular + " is listed but not there");
        }
    }
    return e.found;
}

// Without the regular file the result is empty, even if the bold one is there. A bold file is used
// as face 0 and not thickened; the entry's index belongs to the regular file.
FontFace BundledFontSource::faceOf(Entry& e, bool bold) {
    FontFace f;
    const std::string& regular = locate(e);
    if (regular.empty()) return f;
    if (bold && !e.bold.empty()) {
        std::string b = files_.locate ? files_.locate(e.bold) : "";
        if (!b.empty()) return {b, 0, false};
    }
    return {regular, e.index, bold};
}

FontFace BundledFontSource::primary(Script script, bool bold) {
    readList();
    auto it = entries_.find(script);
    return it == entries_.end() ? FontFace{} : faceOf(it->second, bold);
}

TTF_Font* BundledFontSource::probe(const FontFace& face) {
    auto it = probes_.find(face);
    if (it != probes_.end()) return it->second;
    if (!ttfStarted_) {  // counted: the library's own start and end are its own
        if (TTF_Init() != 0) return nullptr;
        ttfStarted_ = true;
    }
    TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), 16, face.index);
    if (!f) log::error(face.file + ": cannot open the font (" + TTF_GetError() + ")");
    // A null result is kept too, so a file that cannot be opened is logged once. A failed TTF_Init
    // returns earlier and is tried again next time.
    probes_[face] = f;
    return f;
}

bool BundledFontSource::covers(const FontFace& face, const std::vector<char32_t>& cps) {
    if (face.file.empty()) return false;
    TTF_Font* f = probe(face);
    if (!f) return false;
    for (char32_t c : cps)
        if (c >= 0x20 && !TTF_GlyphIsProvided32(f, Uint32(c))) return false;
    return true;
}

// Repeated characters count each time they occur. Every listed script is resolved here, so a
// missing "later" file may be fetched for a text of another script.
FontFace BundledFontSource::bestCoverage(const std::vector<char32_t>& cps, bool bold) {
    readList();
    FontFace best;
    size_t bestCount = 0;
    for (Script s : kScripts) {
        auto it = entries_.find(s);
        if (it == entries_.end()) continue;
        FontFace f = faceOf(it->second, bold);
        TTF_Font* font = f.file.empty() ? nullptr : probe(f);
        if (!font) continue;
        size_t count = 0;
        for (char32_t c : cps)
            if (c >= 0x20 && TTF_GlyphIsProvided32(font, Uint32(c))) ++count;
        if (count > bestCount) {
            bestCount = count;
            best = f;
        }
    }
    return best;
}

}  // namespace quorvel
