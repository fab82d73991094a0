// In a browser there is no font configuration: text takes the font files packed with the game,
// listed in fonts/fonts.json, or where the site puts Debian's font files when the data has no
// list. The large CJK font may be left out of the first download: the first text that needs
// it fetches fonts/<its file name> from beside the page, and the texts drawn before it arrived
// are drawn again with it.
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/text/BundledFontSource.h"

#include <emscripten.h>

#include <filesystem>
#include <string>

namespace quorvel {

namespace {

namespace fs = std::filesystem;

// The faces the desktop finds through fontconfig, at the paths Debian installs them.
constexpr const char* kDebianFonts = R"({
    "latin": { "regular": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
               "bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" },
    "thai": { "regular": "/usr/share/fonts/truetype/tlwg/Loma.ttf",
              "bold": "/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf" },
    "cjk": { "regular": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "later": true } })";

// Where a fetched file is kept: a listed absolute path itself, else beside the packed data
// (whose folders are indexed once, at start).
fs::path fetchedPlace(const std::string& path) {
    return path.starts_with("/") ? fs::path(path) : fs::path("/fetched") / path;
}

// Fetches finish between frames, on the main thread.
unsigned arrivedCount = 0;

void arrived(const char* file) {
    ++arrivedCount;
    log::info(std::string("fonts: ") + file + " has arrived");
}

void failed(const char* file) {
    log::error(std::string("fonts: cannot fetch ") + file + "; its texts keep their fallback");
}

}  // namespace

std::unique_ptr<FontSource> makeFontSource() {
    BundledFontSource::Files files;
    files.locate = [](const std::string& path) -> std::string {
        World* w = World::current();
        if (!path.starts_with("/") && w) {
            std::string found = w->resources().findFile(path);
            if (!found.empty()) return found;
        }
        std::error_code ec;
        fs::path place = fetchedPlace(path);
        return fs::is_regular_file(place, ec) ? place.string() : std::string();
    };
    files.read = [](const std::string& path, std::string& text) {
        World* w = World::current();
        if (DataError ignored; w && w->resources().readText(path, text, ignored)) return true;
        text = kDebianFonts;
        return true;
    };
    files.fetch = [](const std::string& path) {
        fs::path target = fetchedPlace(path);
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        std::string url = "fonts/" + target.filename().string();
        // The file is written whole before the callback, so a text never opens half a font.
        emscripten_async_wget(url.c_str(), target.c_str(), arrived, failed);
    };
    files.arrivals = [] { return arrivedCount; };
    return std::make_unique<BundledFontSource>(files);
}

}  // namespace quorvel
