#pragma once
// `quorvel --monkey`: the random-input player against the checks, from the splash (or the
// scene asked for) for a number of frames. A confirmed quit starts the game again from the
// splash, so a long run passes every screen. The first broken check prints the seed, the
// frame and the check, writes a screenshot and ends the run with status 1; otherwise one line
// sums the run up.

#include <functional>
#include <memory>
#include <string>

namespace quorvel {

class Registry;

class MonkeyRun {
public:
    struct Config {
        unsigned seed = 1;
        long frames = 0;  // 0: until something breaks
        bool headless = true;
        std::string scene = "SplashScene";
        std::string dataDir;     // settings, cache and gallery; empty: kept in memory
        std::string screenshot;  // where the failure's picture goes; empty: a name of its own
        int width = 640, height = 960;
    };

    MonkeyRun(Registry& registry, Config config);
    ~MonkeyRun();
    // The exit status: 0 when every check held, 1 at the first broken one, 2 when the game
    // could not start; `finished` gets it too. A window in a browser plays after run() has
    // returned (with -1): then only `finished` has the status.
    int run(std::function<void(int)> finished = {});

private:
    struct State;
    std::string screenshotPath(unsigned long frame) const;
    template <class C>
    void setUp(C& c) const;
    long framesLeft() const;
    bool moreToPlay() const;
    void nextWindowLife();
    void windowLifeOver();
    int over(int status);
    int report() const;

    Registry& registry_;
    Config config_;
    std::unique_ptr<State> state_;
    std::function<void(int)> finished_;
};

}  // namespace quorvel
