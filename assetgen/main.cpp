// assetgen: draws the game's generated pictures and synthesises its sounds.
//   assetgen --out DIR [--only splash,title,hair,effects,sounds,music,reactions,album] [--verbose]
//   assetgen --contact-sheet OUT.png [--hair-sheet HAIR.png] --roots DIR...

#include "ContactSheet.h"
#include "Context.h"
#include "Text.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace assetgen;

namespace {

// Exit code 2 marks a bad command line; failures while running return 1.
int usage() {
    std::fprintf(stderr,
                 "usage: assetgen --out DIR [--only FAMILY,...] [--verbose]\n"
                 "       assetgen --contact-sheet OUT.png [--hair-sheet HAIR.png] --roots DIR...\n"
                 "families: splash title hair effects sounds music reactions album\n");
    return 2;
}

struct Family {
    const char* name;
    bool (*make)(Context&);
};

// Families run in this order whatever the order in --only. The names also serve to check that
// option, while the usage text lists them separately and has to be kept in step.
const Family kFamilies[] = {
    {"splash", makeSplash},       {"title", makeTitles},  {"hair", makeHair},
    {"effects", makeEffects},     {"sounds", makeSounds}, {"music", makeMusic},
    {"reactions", makeReactions}, {"album", makeAlbum},
};

bool wanted(const std::string& only, const char* name) {
    if (only.empty()) return true;
    // Commas around both the list and the name make only whole entries match: "air" is not found
    // in ",hair,album,".
    std::string list = "," + only + ",";
    return list.find("," + std::string(name) + ",") != std::string::npos;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int generate(const std::string& out, const std::string& only, bool verbose) {
    Context ctx(out);
    auto start = std::chrono::steady_clock::now();
    for (const Family& fam : kFamilies) {
        if (!wanted(only, fam.name)) continue;
        auto t = std::chrono::steady_clock::now();
        // The context counts files across all families, so the difference from this count is what
        // one family wrote.
        size_t before = ctx.written().size();
        if (!fam.make(ctx)) {
            std::fprintf(stderr, "assetgen: %s\n", ctx.error().str().c_str());
            return 1;
        }
        if (verbose)
            std::printf("assetgen: %-8s %3zu files  %.2f s\n", fam.name,
                        ctx.written().size() - before, seconds(t));
    }
    std::printf("assetgen: wrote %zu files to %s in %.2f s\n", ctx.written().size(), out.c_str(),
                seconds(start));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, only, sheet, hairSheet;
    std::vector<std::string> roots;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it; false when none is
        // left.
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        if (a == "--out") {
            if (!value(out)) return usage();
        } else if (a == "--only") {
            if (!value(only)) return usage();
        } else if (a == "--contact-sheet") {
            if (!value(sheet)) return usage();
        } else if (a == "--hair-sheet") {
            if (!value(hairSheet)) return usage();
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--roots") {
            // Takes directories up to the next argument that starts with two dashes. A repeated
            // --roots adds to the list, where the other options replace their value.
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0)
                roots.push_back(argv[++i]);
        } else {
            return usage();
        }
    }
    // The two are equal when both modes or neither were asked for; exactly one of --out and
    // --contact-sheet is accepted.
    if (out.empty() == sheet.empty()) return usage();
    // Checks each name before anything is started or drawn. The <= lets a trailing comma count as
    // an empty name: in "title," the comma is at 5, start becomes 6, equal to the size, and the
    // empty piece is rejected as unknown.
    for (size_t start = 0; !only.empty() && start <= only.size();) {
        size_t end = only.find(',', start);
        std::string name = only.substr(start, end == std::string::npos ? end : end - start);
        bool known = false;
        for (const Family& f : kFamilies)
            known = known || name == f.name;
        if (!known) {
            std::fprintf(stderr, "assetgen: unknown family '%s'\n", name.c_str());
            return usage();
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (!sheet.empty() && roots.empty()) return usage();

    // No subsystem is asked for, so this works without a display or sound device.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "assetgen: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    TextLibrary text;
    int rc;
    // Each branch sets rc instead of returning, so the image library and SDL are shut down on
    // failure too.
    if (!text.ok()) {
        std::fprintf(stderr, "assetgen: cannot start the font library\n");
        rc = 1;
    } else if (!out.empty()) {
        rc = generate(out, only, verbose);
    } else {
        quorvel::DataError error;
        rc = makeContactSheets(roots, sheet, hairSheet, error) ? 0 : 1;
        if (rc) std::fprintf(stderr, "assetgen: %s\n", error.str().c_str());
    }
    IMG_Quit();
    SDL_Quit();
    return rc;
}
