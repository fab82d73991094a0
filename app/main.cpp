// quorvel: the game. Picks the host (window or headless), registers every component type and
// starts at the splash scene or the one named on the command line.

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameTypes.h"
#include "app/MonkeyRun.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/WindowHost.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/services/DataFolder.h"
#include "framework/UtilsScript.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

// Real seconds a headless screenshot waits at most for what its scene is still loading.
constexpr double kSettleSeconds = 10;

// Returns the status along with printing, so main can end with it on bad arguments as well as on a
// failed scene load or screenshot.
int usage(const std::string& problem) {
    std::fprintf(stderr, "quorvel: %s\n", problem.c_str());
    return 2;
}

// With --autoplay the built-in player gives the host its input; none without.
template <class Host>
std::unique_ptr<AutoPlayer> autoplay(Host& host, const CommandLine& a) {
    if (!a.autoplay) return nullptr;
    auto player = std::make_unique<AutoPlayer>(host.engine(), a.seed);
    player->stopAfter(a.visits);
    // The callback holds a bare pointer, so the caller must keep the returned player for as long
    // as the host runs frames.
    host.inputFeed = [p = player.get()](std::vector<InputEvent>& ev) { p->feed(ev); };
    return player;
}

// A window needs a display. Without one the video system carries on with a driver that
// shows nothing, and the game would run for ever with no window.
std::string displayProblem() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("cannot start the video system: ") + SDL_GetError();
    const char* name = SDL_GetCurrentVideoDriver();
    std::string driver = name ? name : "";
    if (driver == "offscreen" || driver == "dummy")
        return "no display to open a window on (the video system has only its " + driver +
               " driver): run it on a desktop, or with --headless";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine a;
    CommandLine::Parsed parsed = CommandLine::parse(argc, argv, a);
    if (parsed.outcome == CommandLine::Outcome::Help) {
        std::fputs(CommandLine::helpText().c_str(), stdout);
        return 0;
    }
    if (parsed.outcome == CommandLine::Outcome::Error) return usage(parsed.message);
    log::setVerbose(a.verbose);
    bool dataDirGiven = !a.dataDir.empty();
    if (a.dataDir.empty()) a.dataDir = prepareDefaultDataFolder();
    // Every start plays differently (the gate's sums above all) unless a seed is asked for;
    // the verbose log names the one drawn, so any run can be played again.
    if (!a.seedGiven) a.seed = std::random_device{}();
    log::info("seed: " + std::to_string(a.seed));

    if (!a.headless)
        if (std::string problem = displayProblem(); !problem.empty()) return usage(problem);

    Registry registry;
    registerGameTypes(registry);
    if (a.monkey) {
        if (a.headless) {
            SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        }
        return MonkeyRun(registry, {a.seed, a.frames, a.headless, a.scene,
                                    dataDirGiven ? a.dataDir : "", a.screenshot, a.width, a.height})
            .run();
    }
    DataError err;
    if (a.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        HeadlessHost::Config c;
        c.screenSize = {float(a.width), float(a.height)};
        c.dataDir = a.dataDir;
        c.seed = a.seed;
        c.stringTables = {"Quorvel"};
        c.draw = !a.screenshot.empty();  // otherwise frames run without rasterising
        c.drawOnlyWhenRead = true;       // only the frames whose picture is read
        // Headless runs record platform requests unless a data folder was given for them.
        c.recordPlatform = !dataDirGiven;
        c.galleryInDataDir = true;
        HeadlessHost host(registry, c);
        if (!host.loadScene(a.scene, err)) return usage(err.str());
        std::unique_ptr<AutoPlayer> player = autoplay(host, a);
        for (long f = 0; a.frames <= 0 || f < a.frames; ++f)
            if (!host.tick()) break;
        if (!a.screenshot.empty()) {
            // What the last frame was still loading shows in the picture.
            if (!host.settle(kSettleSeconds))
                log::warn("the screenshot is taken with work still under way");
            if (!host.saveScreenshot(a.screenshot, err)) return usage(err.str());
        }
        return 0;
    }
    WindowHost::Config c;
    if (a.sizeGiven) c.screenSize = {float(a.width), float(a.height)};
    c.dataDir = a.dataDir;
    c.seed = a.seed;
    c.stringTables = {"Quorvel"};
    c.galleryInDataDir = dataDirGiven;
    WindowHost host(registry, c);
    if (!host.opened(err)) return usage(err.str());
    if (!host.loadScene(a.scene, err)) return usage(err.str());
    std::unique_ptr<AutoPlayer> player = autoplay(host, a);
    host.run(a.frames);
    if (!a.screenshot.empty() && !host.saveScreenshot(a.screenshot, err)) return usage(err.str());
    return 0;
}
