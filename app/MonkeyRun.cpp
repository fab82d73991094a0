/*
 * Runs the random-input player until a rule breaks or the frames are used up, then reports. A run
 * is a chain of lives: when the child quits the game, a new host starts at the splash while the
 * player and the totals in state_ carry on. Each frame the checks judge what the last one left
 * before the player sends more input. Headless lives are looped inside run(); window lives are
 * chained by callbacks from nextWindowLife() to windowLifeOver(). Both end in over(), which stores
 * the exit status and hands it to the caller's callback.
 */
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
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// A configured path is used as it is. Otherwise seed 7 at frame 1200 gives
// monkey-seed7-frame1200.png, in the data directory if there is one.
std::string MonkeyRun::screenshotPath(unsigned long frame) const {
    if (!config_.screenshot.empty()) return config_.screenshot;
    std::string name =
        "monkey-seed" + std::to_string(config_.seed) + "-frame" + std::to_string(frame) + ".png";
    if (config_.dataDir.empty()) return name;
    return (std::filesystem::path(config_.dataDir) / name).string();
}

struct MonkeyRun::State {
    explicit State(unsigned seed) : player(seed) {}
    MonkeyPlayer player;
    std::string scene;
    uint64_t checks = 0;
    int lives = 0;
    std::optional<MonkeyChecks::Failure> failure;
    std::string shot, failedAt;
    DataError shotError;
    // The window of the life being played, and its checks.
    std::unique_ptr<WindowHost> window;
    // Declared after window so that it is destroyed first, as it refers to that window's engine.
    std::unique_ptr<MonkeyChecks> windowCheck;
    int status = -1;  // the run's exit status once it is over
};

MonkeyRun::MonkeyRun(Registry& registry, Config config)
    : registry_(registry), config_(std::move(config)) {}
MonkeyRun::~MonkeyRun() = default;

// Every life on either host: its own seed, and never the real desktop (links, shares and the
// gallery are only recorded).
template <class C>
void MonkeyRun::setUp(C& c) const {
    c.screenSize = {float(config_.width), float(config_.height)};
    c.dataDir = config_.dataDir;
    // lives must already be counted up: life 1 gets the configured seed, life 2 that plus one.
    c.seed = config_.seed + unsigned(state_->lives - 1);
    c.stringTables = {"Quorvel"};
    c.recordPlatform = true;
    c.galleryInDataDir = true;
}

// 0 stands for no limit as well as for none left, so moreToPlay() looks at config_.frames first.
long MonkeyRun::framesLeft() const {
    return config_.frames <= 0 ? 0 : config_.frames - long(state_->player.framesFed());
}

bool MonkeyRun::moreToPlay() const {
    return !state_->failure && (config_.frames <= 0 || framesLeft() > 0);
}

// With a window the result may still be -1 on return, when its frames run later; the finished
// callback gets the real status.
int MonkeyRun::run(std::function<void(int)> finished) {
    finished_ = std::move(finished);
    state_ = std::make_unique<State>(config_.seed);
    state_->scene = config_.scene;
    if (!config_.headless) {
        nextWindowLife();
        return state_->status;
    }
    State& st = *state_;
    while (moreToPlay()) {
        ++st.lives;
        DataError err;
        bool quit = false;
        HeadlessHost::Config c;
        setUp(c);
        HeadlessHost host(registry_, c);
        if (!host.loadScene(st.scene, err)) {
            std::fprintf(stderr, "quorvel: %s\n", err.str().c_str());
            return over(2);
        }
        // Made after the host, so it is destroyed before the engine it refers to.
        MonkeyChecks check(host.engine());
        st.player.attach(host.engine());
        host.inputFeed = [&](std::vector<InputEvent>& ev) {
            if (st.failure) return;
            // Once a rule has failed no more input is fed, so the player's frame count stays at
            // the failure for the report and the file name.
            if ((st.failure = check.afterFrame())) return;
            st.player.feed(ev);
        };
        while (moreToPlay()) {
            if (!host.tick()) {
                quit = true;
                break;
            }
        }
        st.checks += check.checksMade();
        if (st.failure) {
            // Asked before detach(), after which screen() would only say "none".
            st.failedAt = st.player.screen();
            st.shot = screenshotPath(st.player.framesFed());
            if (!host.drawNow() || !host.saveScreenshot(st.shot, st.shotError)) st.shot.clear();
        }
        // The host dies at the end of this pass, so the player must let go of its engine first.
        st.player.detach();
        // Without a quit, the inner loop ended on a failure or the frame limit, and the run is
        // over.
        if (!quit) break;
        st.scene = "SplashScene";  // the child quit: the game starts again
    }
    return over(report());
}

// A window's frames may run after run() has returned (a browser calls them), so each life in
// a window ends in windowLifeOver, which starts the next one or reports.
void MonkeyRun::nextWindowLife() {
    State& st = *state_;
    // The checks go before the window whose engine they use, and before new ones are made, because
    // they hold the log while they live.
    st.windowCheck.reset();
    st.window.reset();
    ++st.lives;
    WindowHost::Config c;
    setUp(c);
    st.window = std::make_unique<WindowHost>(registry_, c);
    DataError err;
    if (!st.window->opened(err) || !st.window->loadScene(st.scene, err)) {
        std::fprintf(stderr, "quorvel: %s\n", err.str().c_str());
        over(2);
        return;
    }
    st.windowCheck = std::make_unique<MonkeyChecks>(st.window->engine());
    st.player.attach(st.window->engine());
    Engine& engine = st.window->engine();
    st.window->inputFeed = [this, &engine](std::vector<InputEvent>& ev) {
        State& s = *state_;
        if (s.failure) return;
        if ((s.failure = s.windowCheck->afterFrame())) {
            // The window's loop does not look at failure, so the engine is told to quit.
            engine.quit();  // ends the window's loop after this frame
            return;
        }
        s.player.feed(ev);
    };
    st.window->run(framesLeft(), [this] { windowLifeOver(); });
}

void MonkeyRun::windowLifeOver() {
    State& st = *state_;
    st.checks += st.windowCheck->checksMade();
    // A failure also requests a quit, so it is ruled out here; otherwise it would pass for the
    // child leaving.
    bool quit = st.window->engine().quitRequested() && !st.failure;
    if (st.failure) {
        st.failedAt = st.player.screen();
        st.shot = screenshotPath(st.player.framesFed());
        if (!st.window->saveScreenshot(st.shot, st.shotError)) st.shot.clear();
    }
    st.player.detach();
    // A quit on the last allowed frame starts no new life.
    if (quit && moreToPlay()) {
        st.scene = "SplashScene";  // the child quit: the game starts again
        nextWindowLife();
        return;
    }
    over(report());
}

int MonkeyRun::over(int status) {
    // Stored before the callback, so that run() can still return it if the window's life ended
    // within the call.
    state_->status = status;
    if (finished_) finished_(status);
    return status;
}

// Returns 1 for a broken rule and 0 if all held; 2 is kept for a scene or window that would not
// open.
int MonkeyRun::report() const {
    const State& st = *state_;
    std::string screens;
    // Gives text like "splash x1 from 1, title x3 from 120", sorted by name, not by when a screen
    // was first seen.
    for (const auto& [name, v] : st.player.screensVisited())
        screens += (screens.empty() ? "" : ", ") + name + " x" + std::to_string(v.times) +
                   " from " + std::to_string(v.firstFrame);
    if (st.failure) {
        std::fprintf(stderr, "monkey: FAILED seed %u frame %llu (life %d, %s): %s: %s\n",
                     config_.seed, (unsigned long long)st.player.framesFed(), st.lives,
                     st.failedAt.c_str(), st.failure->invariant.c_str(),
                     st.failure->detail.c_str());
        if (!st.shot.empty())
            std::fprintf(stderr, "monkey: screenshot %s\n", st.shot.c_str());
        else
            std::fprintf(stderr, "monkey: no screenshot (%s)\n", st.shotError.str().c_str());
    }
    std::fprintf(stderr,
                 "monkey: seed %u, %llu frames, %llu actions sent, %zu screens visited (%s), "
                 "%llu invariants checked, %d restarts%s\n",
                 config_.seed, (unsigned long long)st.player.framesFed(),
                 (unsigned long long)st.player.actionsSent(), st.player.screensVisited().size(),
                 screens.c_str(), (unsigned long long)st.checks, st.lives - 1,
                 st.failure ? ", FAILED" : ", all held");
    return st.failure ? 1 : 0;
}

}  // namespace quorvel
