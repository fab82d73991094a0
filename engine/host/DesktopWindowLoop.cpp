// On the desktop the window's frames run in a loop of their own, paced to the display.
#include "engine/host/WindowHost.h"

namespace quorvel {

void WindowHost::run(long maxFrames, std::function<void()> over) {
    if (ok()) {
        for (long frame = 0; maxFrames <= 0 || frame < maxFrames; ++frame) {
            if (!tick()) break;
            if (config_.paced) pacer_.waitForNextFrame();
        }
        endRun();
    }
    if (over) over();  // last: it may destroy this host
}

// The frame texture is shown again on a window that was covered, and read after the last frame
// for the screenshot; showing it costs the display little.
bool WindowHost::straightToWindow(int, int, Vec2) const {
    return false;
}

}  // namespace quorvel
