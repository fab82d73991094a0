#include "engine/host/FramePacer.h"

#include <chrono>
#include <thread>

namespace quorvel {

FramePacer::FramePacer()
    : FramePacer(
          [] {
              using namespace std::chrono;
              return duration<double>(steady_clock::now().time_since_epoch()).count();
          },
          [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }) {}

FramePacer::FramePacer(Clock clock, Sleep sleep)
    : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

void FramePacer::setRate(double hz) {
    period_ = 1.0 / (hz > 0 ? hz : 60.0);
}

double FramePacer::waitForNextFrame() {
    double now = clock_();
    if (!started_) {
        started_ = true;
        due_ = now + period_;
        return 0;
    }
    if (now >= due_) {
        // Late: within a frame the schedule keeps its beat (vsync jitter, one slow frame);
        // further behind, it restarts from now so no burst of unpaced frames follows.
        due_ = now - due_ < period_ ? due_ + period_ : now + period_;
        return 0;
    }
    double wait = due_ - now;
    sleep_(wait);
    due_ += period_;
    return wait;
}

}  // namespace quorvel
