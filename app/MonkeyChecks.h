#pragma once
// What must hold after every frame, however the child touches the screen. The random-input
// player asks after each frame; the first broken rule ends its run.
//
// - the salon is never held RUNNING long after the finger has left the screen;
// - after a dropped tool, the salon can soon be played on (a tool takes a drag again, or the
//   Next button is there to tap);
// - styling tools only ever target hair, and their homes lie on their table;
// - a transition never covers the screen for long;
// - an open popup always has something on screen that closes it;
// - a scene is never left paused (or the game's time stopped) with nothing open;
// - nothing is logged as an error.
// While it lives it takes the log over (lines are still printed as before) to see errors.

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

class Engine;

class MonkeyChecks {
public:
    // Seconds each rule allows. Held time (running, waiting for a tool) is game time, so a
    // popup that stops the game's time stops these clocks too; the others are real time.
    struct Limits {
        float runningAfterRelease = 5;
        float toolAgainAfterDrop = 6;
        float covered = 4;
        float popupWithoutCloser = 4;
        float pausedWithNothingOpen = 4;
    };
    struct Failure {
        std::string invariant;  // short name
        std::string detail;     // what was seen
    };

    MonkeyChecks(Engine& engine, Limits limits);
    explicit MonkeyChecks(Engine& engine) : MonkeyChecks(engine, Limits{}) {}
    ~MonkeyChecks();
    MonkeyChecks(const MonkeyChecks&) = delete;
    MonkeyChecks& operator=(const MonkeyChecks&) = delete;

    // Looks at the game as the last frame left it.
    std::optional<Failure> afterFrame();
    // Rules evaluated so far (each rule on each frame counts once).
    uint64_t checksMade() const { return checks_; }

private:
    struct Timer {
        float seconds = 0;
        void run(bool on, float dt) { seconds = on ? seconds + dt : 0; }
    };
    struct Scan;
    std::optional<Failure> checkSalon(const Scan& scan, float gameDt);
    std::optional<Failure> checkStyling(const Scan& scan);
    std::optional<Failure> checkCover(const Scan& scan, float realDt);
    std::optional<Failure> checkPopups(const Scan& scan, float realDt);
    std::optional<Failure> checkPause(const Scan& scan, float realDt);
    std::optional<Failure> popupVerdict(const std::string& stuck, float realDt);

    Engine& engine_;
    Limits limits_;
    uint64_t checks_ = 0;
    std::string firstError_;
    Timer running_, waitingForTool_, covered_, popupStuck_, paused_, stopped_;
    bool awaitingTool_ = false;  // a tool was dropped and no tool has taken a drag since
    bool toolWasDragged_ = false;
};

}  // namespace quorvel
