// In a browser the page's frame callback runs the window's frames: a loop of our own would
// freeze the tab. run() does not return to its caller; what the caller made stays alive, as
// the browser keeps the stack it had when the loop began.
#include "engine/host/WindowHost.h"

#include <emscripten.h>

namespace quorvel {

namespace {

struct BrowserLoop {
    WindowHost* host = nullptr;
    long framesLeft = 0;  // 0: no limit
    std::function<void()> over;
};
BrowserLoop gLoop;

// As the desktop's window closes when the game ends, the page takes the canvas away and
// shows its picture for playing again (web/boot.js).
// clang-format off
EM_JS(void, webGameEnded, (), {
    if (Module.quorvelEnded) Module.quorvelEnded();
});
// clang-format on

void browserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    bool more = loop->host->tick();
    if (loop->framesLeft > 0 && --loop->framesLeft == 0) more = false;
    if (more) return;
    loop->host->endRun();
    emscripten_cancel_main_loop();
    // `over` may run another window (its loop takes over and this call does not return).
    std::function<void()> over = std::move(loop->over);
    loop->host = nullptr;
    if (over) over();
    webGameEnded();
}

}  // namespace

void WindowHost::run(long maxFrames, std::function<void()> over) {
    if (!ok()) {
        if (over) over();
        return;
    }
    gLoop = {this, maxFrames, std::move(over)};
    // 0 frames per second: at the display's own rate (the browser's animation frames).
    emscripten_set_main_loop_arg(browserFrame, &gLoop, 0, 1);
}

// Software WebGL spends a sixth of the salon's frame copying the frame texture to the canvas;
// where the canvas is the game's screen the game draws into it directly.
bool WindowHost::straightToWindow(int outputW, int outputH, Vec2 screen) const {
    return float(outputW) == screen.x && float(outputH) == screen.y;
}

}  // namespace quorvel
