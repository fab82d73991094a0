#include "app/MonkeyRun.h"

#include "app/MonkeyChecks.h"
#include "app/MonkeyPlayer.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/WindowHost.h"
#include "engine/localization/Localization.h"
#include "engine/services/Platform.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

std::string MonkeyRun::screenshotPath(unsigned long frame) const {
    if (!config_.screenshot.empty()) return config_.screenshot;
    std::string name =
        "monkey-seed" + std::to_string(config_.seed) + "-frame" + std::to_string(frame) + ".png";
    if (config_.dataDir.empty()) return name;
    return (std::filesystem::path(config_.dataDir) / name).string();
}

int MonkeyRun::run() {
    MonkeyPlayer player(config_.seed);
    std::string scene = config_.scene;
    uint64_t checks = 0;
    int lives = 0;
    std::optional<MonkeyChecks::Failure> failure;
    std::string shot, failedAt;
    DataError shotError;
    auto framesLeft = [&]() -> long {
        return config_.frames <= 0 ? 0 : config_.frames - long(player.framesFed());
    };
    const Vec2 size{float(config_.width), float(config_.height)};
    // Every life on either host: its own seed, and never the real desktop (links, shares and
    // the gallery are only recorded).
    auto setUp = [&](auto& c) {
        c.screenSize = size;
        c.dataDir = config_.dataDir;
        c.seed = config_.seed + unsigned(lives - 1);
        c.stringTables = {"Quorvel"};
        c.recordPlatform = true;
        c.galleryInDataDir = true;
    };

    while (!failure && (config_.frames <= 0 || framesLeft() > 0)) {
        ++lives;
        DataError err;
        bool quit = false;
        if (config_.headless) {
            HeadlessHost::Config c;
            setUp(c);
            HeadlessHost host(registry_, c);
            if (!host.loadScene(scene, err)) {
                std::fprintf(stderr, "quorvel: %s\n", err.str().c_str());
                return 2;
            }
            MonkeyChecks check(host.engine());
            player.attach(host.engine());
            host.inputFeed = [&](std::vector<InputEvent>& ev) {
                if (failure) return;
                if ((failure = check.afterFrame())) return;
                player.feed(ev);
            };
            while (!failure && (config_.frames <= 0 || framesLeft() > 0)) {
                if (!host.tick()) {
                    quit = true;
                    break;
                }
            }
            checks += check.checksMade();
            if (failure) {
                failedAt = player.screen();
                shot = screenshotPath(player.framesFed());
                if (!host.drawNow() || !host.saveScreenshot(shot, shotError)) shot.clear();
            }
            player.detach();
        } else {
            WindowHost::Config c;
            setUp(c);
            WindowHost host(registry_, c);
            if (!host.opened(err)) {
                std::fprintf(stderr, "quorvel: %s\n", err.str().c_str());
                return 2;
            }
            if (!host.loadScene(scene, err)) {
                std::fprintf(stderr, "quorvel: %s\n", err.str().c_str());
                return 2;
            }
            MonkeyChecks check(host.engine());
            player.attach(host.engine());
            Engine& engine = host.engine();
            host.inputFeed = [&](std::vector<InputEvent>& ev) {
                if (failure) return;
                if ((failure = check.afterFrame())) {
                    engine.quit();  // ends the window's loop after this frame
                    return;
                }
                player.feed(ev);
            };
            host.run(framesLeft());
            checks += check.checksMade();
            quit = engine.quitRequested() && !failure;
            if (failure) {
                failedAt = player.screen();
                shot = screenshotPath(player.framesFed());
                if (!host.saveScreenshot(shot, shotError)) shot.clear();
            }
            player.detach();
            if (!quit && !failure) break;  // the window was closed, or the frames ran out
        }
        if (!quit) break;
        scene = "SplashScene";  // the child quit: the game starts again
    }

    std::string screens;
    for (const auto& [name, v] : player.screensVisited())
        screens += (screens.empty() ? "" : ", ") + name + " x" + std::to_string(v.times) +
                   " from " + std::to_string(v.firstFrame);
    if (failure) {
        std::fprintf(stderr, "monkey: FAILED seed %u frame %llu (life %d, %s): %s: %s\n",
                     config_.seed, (unsigned long long)player.framesFed(), lives, failedAt.c_str(),
                     failure->invariant.c_str(), failure->detail.c_str());
        if (!shot.empty())
            std::fprintf(stderr, "monkey: screenshot %s\n", shot.c_str());
        else
            std::fprintf(stderr, "monkey: no screenshot (%s)\n", shotError.str().c_str());
    }
    std::fprintf(stderr,
                 "monkey: seed %u, %llu frames, %llu actions sent, %zu screens visited (%s), "
                 "%llu invariants checked, %d restarts%s\n",
                 config_.seed, (unsigned long long)player.framesFed(),
                 (unsigned long long)player.actionsSent(), player.screensVisited().size(),
                 screens.c_str(), (unsigned long long)checks, lives - 1,
                 failure ? ", FAILED" : ", all held");
    return failure ? 1 : 0;
}

}  // namespace quorvel
