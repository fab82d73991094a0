// In a browser there is no font configuration: text takes the font files packed with the game
// (listed in fonts/fonts.json). The large CJK font is not packed with the first download: the
// first text that needs it fetches it from beside the page into the browser's memory, and
// texts drawn before it arrived are drawn again with it.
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

// Where fetched files are kept (the packed data's folders are indexed once, at start).
const fs::path kFetched = "/fetched";

void arrived(const char* file) {
    log::info(std::string("fonts: ") + file + " has arrived");
}

void failed(const char* file) {
    log::error(std::string("fonts: cannot fetch ") + file + "; its texts keep their fallback");
}

}  // namespace

std::unique_ptr<FontSource> makeFontSource() {
    BundledFontSource::Files files;
    files.locate = [](const std::string& path) -> std::string {
        if (World* w = World::current()) {
            std::string found = w->resources().findFile(path);
            if (!found.empty()) return found;
        }
        std::error_code ec;
        fs::path fetched = kFetched / path;
        return fs::is_regular_file(fetched, ec) ? fetched.string() : std::string();
    };
    files.read = [](const std::string& path, std::string& text) {
        World* w = World::current();
        return w && w->resources().readText(path, text);
    };
    files.fetch = [](const std::string& path) {
        fs::path target = kFetched / path;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        // The page serves the file at the same path beside itself; it is written whole before
        // the callback, so a text never opens half a font.
        emscripten_async_wget(path.c_str(), target.c_str(), arrived, failed);
    };
    return std::make_unique<BundledFontSource>(files);
}

}  // namespace quorvel
