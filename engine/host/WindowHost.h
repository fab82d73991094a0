#pragma once
// The desktop window: SDL events (mouse, fingers, keys) become input, frames are timed by the
// clock and capped at the display's rate, F11 toggles full screen. The window opens at the
// largest portrait size that fits the display, or where it was left last time. The game's
// screen follows the window's pixel size (an exact 2:3 area, at most the art's reference
// size) unless the run fixes it; either way it is shown centred with borders.

#include "engine/host/FrameDriver.h"
#include "engine/host/FramePacer.h"
#include "engine/host/WindowFit.h"
#include "engine/settings/SettingKey.h"

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace quorvel {

class Registry;
class RenderSystem;

class WindowHost final : public FrameDriver {
public:
    struct Config : HostConfig {
        // The game's screen size for the whole run; zero follows the window.
        Vec2 screenSize{0, 0};
        std::string title = "Quorvel";
        bool paced = true;  // sleep to the display's refresh rate between frames
    };
    // Where the window was left, its inside in screen pixels (settings hold integers). A
    // place that no longer fits a display is not used.
    static constexpr SettingKey kWindowX{"WindowX", 0, INT_MIN, INT_MAX};
    static constexpr SettingKey kWindowY{"WindowY", 0, INT_MIN, INT_MAX};
    static constexpr SettingKey kWindowWidth{"WindowWidth", 0, 0, INT_MAX};
    static constexpr SettingKey kWindowHeight{"WindowHeight", 0, 0, INT_MAX};
    static constexpr SettingKey kWindowFullScreen{"WindowFullScreen", 0, 0, 1};

    WindowHost(Registry& registry, Config config);
    ~WindowHost() override;
    // Whether the window opened with its renderer; false and why when it did not.
    bool opened(DataError& err) const;

    // Runs until the window closes, the game quits or `maxFrames` frames ran (0: no limit),
    // calling tick() once per frame: on the desktop a loop paced to the display, in a browser
    // its main loop. The window's place, size and full screen are stored when it ends, then
    // `over` is called (it may destroy this host and run another). In a browser run() does not
    // return: what follows the run goes in `over`.
    void run(long maxFrames, std::function<void()> over = {});
    // After the last frame: the window's place is kept for the next run (run() calls it).
    void endRun();
    // Writes the last frame (at the game's screen size) as PNG, atomically.
    bool saveScreenshot(const std::string& path, DataError& err);

    // What the window shows now, for tests and the game's own checks.
    Vec2 screenSize() const { return screen_; }
    PixelRect pictureArea() const { return picture_; }  // in the window's pixels
    bool fullscreen() const { return fullscreen_; }
    const std::string& rendererName() const { return rendererName_; }
    SDL_Window* window() const { return window_; }
    FramePacer& pacer() { return pacer_; }

protected:
    void setUpDrawing() override;
    bool gatherEvents(std::vector<InputEvent>& events) override;
    double frameSeconds() override;
    void beforeFrame() override;
    void present() override;

private:
    bool ok() const { return window_ != nullptr && renderer_ != nullptr; }
    bool pumpEvents();
    void handle(const SDL_Event& ev);
    void showFrame();
    void setFullscreen(bool on);
    void layout();  // follows the window's pixel size
    bool makeFrameTexture();
    // Whether frames go straight into the window instead of the frame texture: where the
    // window's pixels are exactly the game's screen and showing the texture again is a copy
    // of the whole screen the platform cannot afford (a browser's canvas).
    bool straightToWindow(int outputW, int outputH, Vec2 screen) const;
    void rememberPlacement();
    void storePlacement();
    PixelRect openingPlacement(bool* fullscreen);
    // Puts the window's inside where it was asked to be and checks that its frame fits.
    void settlePlacement();
    Vec2 pointToGame(float wx, float wy) const;   // window points
    Vec2 fingerToGame(float nx, float ny) const;  // 0..1 across the window
    PixelRect wholeScreen() const { return {0, 0, int(screen_.x), int(screen_.y)}; }

    Config config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;    // the game draws here; shown in the window's centre
    RenderSystem* render_ = nullptr;  // owned by the engine's hooks
    DataError error_;                 // why the window did not open
    std::string rendererName_;
    std::vector<InputEvent> events_;
    bool fullscreen_ = false;
    bool windowDirty_ = true;   // the window needs the picture shown again
    uint64_t drawnBefore_ = 0;  // frames drawn before this one
    uint64_t lastCounter_ = 0;  // when the last frame began (0: none has)
    std::string shownScene_;    // the scene whose frames were shown last
    Vec2 screen_;               // the game's screen now
    PixelRect picture_;         // where the frame goes in the window's pixels
    PixelRect windowed_;        // the window's place when not in full screen
    FramePacer pacer_;
    // Touch: SDL finger ids become small pointer numbers (1 and up); the mouse is 0.
    struct Finger {
        long long device, finger;
        int pointer;
    };
    int pointerFor(long long device, long long finger, bool lifting);
    std::vector<Finger> fingers_;
    int nextFinger_ = 1;
};

// The GL renderer names of software rasterisers, which draw slower than SDL's own software
// renderer and keep several cores busy.
bool isSoftwareGlRenderer(const std::string& glRendererName);
// Whether `folder` (the kernel's /dev/dri) lists a graphics device: without one every GL is
// drawn on the CPU, so the window need not load GL to find that out.
bool hasGraphicsDevice(const std::string& folder);

}  // namespace quorvel
