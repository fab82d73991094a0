// quorvel: the game. Picks the host (window or headless), registers every component type and
// starts at the splash scene or the one named on the command line.

#include "app/AutoPlayer.h"
#include "character/CharacterTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/WindowHost.h"
#include "engine/localization/Localization.h"
#include "engine/reflect/Registry.h"
#include "engine/services/Platform.h"
#include "framework/FrameworkTypes.h"
#include "framework/UtilsScript.h"
#include "frontend/FrontendTypes.h"
#include "hair/HairTypes.h"
#include "photo/PhotoTypes.h"
#include "salon/SalonTypes.h"
#include "tools/ToolTypes.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

struct Args {
    bool headless = false;
    std::string scene = "SplashScene";
    long frames = 0;
    std::string dataDir;
    unsigned seed = 1;
    bool verbose = false;
    bool autoplay = false;
    int width = 640, height = 960;
    std::string screenshot;  // write the last frame here
};

int usage(const std::string& problem) {
    std::fprintf(stderr, "quorvel: %s\n", problem.c_str());
    return 2;
}

bool parseLong(const char* s, long& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!*s || *end) return false;
    out = v;
    return true;
}

// Returns -1 when the arguments are fine, else the exit status.
int parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        if (opt == "--headless") {
            a.headless = true;
        } else if (opt == "--verbose") {
            a.verbose = true;
        } else if (opt == "--autoplay") {
            a.autoplay = true;
        } else if (opt == "--scene") {
            const char* v = value("scene");
            if (!v || !*v) return usage("--scene needs a scene name or a scene file");
            a.scene = v;
        } else if (opt == "--frames") {
            const char* v = value("frames");
            long n = 0;
            if (!v || !parseLong(v, n) || n <= 0) return usage("--frames needs a positive number");
            a.frames = n;
        } else if (opt == "--data-dir") {
            const char* v = value("data-dir");
            if (!v || !*v) return usage("--data-dir needs a folder");
            a.dataDir = v;
        } else if (opt == "--seed") {
            const char* v = value("seed");
            long n = 0;
            if (!v || !parseLong(v, n) || n < 0) return usage("--seed needs a number 0 or more");
            a.seed = unsigned(n);
        } else if (opt == "--size") {
            const char* v = value("size");
            int w = 0, h = 0;
            char x = 0;
            if (!v || std::sscanf(v, "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 64 || h < 64 ||
                w > 8192 || h > 8192)
                return usage("--size needs WIDTHxHEIGHT, for example 640x960");
            a.width = w;
            a.height = h;
        } else if (opt == "--screenshot") {
            const char* v = value("screenshot");
            if (!v || !*v) return usage("--screenshot needs a file path for the PNG");
            namespace fs = std::filesystem;
            fs::path p(v);
            std::error_code ec;
            if (fs::is_directory(p, ec) || p.filename().empty())
                return usage(std::string("--screenshot ") + v + ": is a folder, not a file");
            if (!p.parent_path().empty() && !fs::is_directory(p.parent_path(), ec))
                return usage(std::string("--screenshot ") + v + ": no such folder");
            a.screenshot = v;
        } else {
            return usage("unknown option " + opt);
        }
    }
    return -1;
}

std::string defaultDataDir() {
    if (char* p = SDL_GetPrefPath("quorvel", "quorvel")) {
        std::string s = p;
        SDL_free(p);
        if (!s.empty() && s.back() == '/') s.pop_back();
        return s;
    }
    return "";
}

void registerAll(Registry& r) {
    registerEngineTypes(r);
    registerFrameworkTypes(r);
    registerCharacterTypes(r);
    registerHairTypes(r);
    registerToolTypes(r);
    registerSalonTypes(r);
    registerFrontendTypes(r);
    registerPhotoTypes(r);
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (int rc = parse(argc, argv, a); rc >= 0) return rc;
    log::setVerbose(a.verbose);
    bool dataDirGiven = !a.dataDir.empty();
    if (a.dataDir.empty()) a.dataDir = defaultDataDir();
    UtilsScript::seed(a.seed);
    std::srand(a.seed);

    Registry registry;
    registerAll(registry);
    std::string err;
    if (a.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        HeadlessHost::Config c;
        c.screenSize = {float(a.width), float(a.height)};
        c.dataDir = a.dataDir;
        c.seed = a.seed;
        c.stringTables = {"Quorvel"};
        c.draw = !a.screenshot.empty();  // otherwise frames run without rasterising
        HeadlessHost host(registry, c);
        // Headless runs record platform requests unless a data folder was given for them.
        installPlatform(host.engine(), /*recording=*/!dataDirGiven, /*galleryInDataDir=*/true);
        if (!host.loadScene(a.scene, &err)) return usage(err);
        std::unique_ptr<AutoPlayer> player;
        if (a.autoplay) {
            player = std::make_unique<AutoPlayer>(host.engine(), a.seed);
            host.inputFeed = [&player](std::vector<InputEvent>& ev) { player->feed(ev); };
        }
        for (long f = 0; a.frames <= 0 || f < a.frames; ++f) {
            host.step();
            if (host.engine().quitRequested()) break;
        }
        if (!a.screenshot.empty() && !host.saveScreenshot(a.screenshot, &err)) return usage(err);
        return 0;
    }
    WindowHost::Config c;
    c.screenSize = {float(a.width), float(a.height)};
    c.dataDir = a.dataDir;
    c.seed = a.seed;
    WindowHost host(registry, c);
    if (!host.ok()) return usage(host.error());
    installPlatform(host.engine(), /*recording=*/false, dataDirGiven);
    startLocalization(host.engine(), {"Quorvel"});
    if (!host.loadScene(a.scene, &err)) return usage(err);
    std::unique_ptr<AutoPlayer> player;
    if (a.autoplay) {
        player = std::make_unique<AutoPlayer>(host.engine(), a.seed);
        host.inputFeed = [&player](std::vector<InputEvent>& ev) { player->feed(ev); };
    }
    host.run(a.frames);
    if (!a.screenshot.empty() && !host.saveScreenshot(a.screenshot, &err)) return usage(err);
    return 0;
}
