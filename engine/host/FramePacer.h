#pragma once
// Keeps the window's frames at the display's rate when vsync does not (switched off, or a
// driver without it): after each frame it sleeps until the next frame is due. It never spins:
// a frame that is already late starts at once, and a long stall starts a new schedule
// instead of racing to catch up.

#include <functional>

namespace quorvel {

class FramePacer {
public:
    using Clock = std::function<double()>;      // seconds, monotonic
    using Sleep = std::function<void(double)>;  // sleeps about that many seconds

    // The real clock and sleep.
    FramePacer();
    FramePacer(Clock clock, Sleep sleep);

    // Frames per second; 0 or less (unknown) is taken as 60.
    void setRate(double hz);
    double period() const { return period_; }

    // Call once per frame after presenting it. Returns the seconds slept.
    double waitForNextFrame();

private:
    Clock clock_;
    Sleep sleep_;
    double period_ = 1.0 / 60.0;
    double due_ = 0;  // when the next frame may start
    bool started_ = false;
};

}  // namespace quorvel
