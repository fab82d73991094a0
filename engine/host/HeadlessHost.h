#pragma once
// Runs the game without a window: fixed frame time, injected input, silent audio with a log.
// Tests, the benchmarks and `quorvel --headless` all go through it.

#include "engine/host/FrameDriver.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Rect;

namespace quorvel {

class Registry;
class RenderSystem;

class HeadlessHost final : public FrameDriver {
public:
    struct Config : HostConfig {
        Config() {
            seed = 1;
            recordPlatform = true;
        }
        float frameTime = 1.0f / 60.0f;
        Vec2 screenSize{640, 960};
        bool draw = false;  // rasterise frames (pixel checks, screenshots)
        // With draw: a frame is rasterised only when its picture is read (a screenshot, a
        // photo, a pixel); the others run every step but the drawing.
        bool drawOnlyWhenRead = false;
    };
    HeadlessHost(Registry& registry, Config config);
    explicit HeadlessHost(Registry& registry) : HeadlessHost(registry, Config{}) {}
    ~HeadlessHost() override;

    const Config& config() const { return config_; }

    // Runs frames through tick(), whether or not the game asked to quit.
    void step(int frames = 1);
    // Steps until `seconds` of real (unscaled) time have passed.
    void runSeconds(float seconds);
    // Steps until `done` holds or `maxFrames` frames have run; true when it held.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 600);
    // Lets the background work the game has started finish and be taken in, in frames that
    // take no game time, until a frame starts no more; false when that took longer than
    // `maxSeconds`. Headless frames take no real time, so a capture right after them would
    // show nothing of what is still loading.
    bool settle(double maxSeconds);

    // Input, in screen pixels with the origin at the bottom left. Each call is delivered at
    // the next step.
    void pointerDown(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p);
    void pointerCancel();  // the window lost the pointer (focus lost, minimised)
    void tap(Vec2 p);      // down, one frame, up, one frame
    // Presses at the first point, moves through the rest one frame per point, releases.
    void drag(const std::vector<Vec2>& path);
    void pressBack();

    // With Config.draw, frames are drawn by a software renderer into an opaque picture of the
    // screen size. Writes the last frame as PNG (atomically); false, with the reason, when the
    // host does not draw or the file cannot be written.
    bool saveScreenshot(const std::string& path, DataError& err);
    // A pixel of the last frame, origin at the top left; transparent black when not drawing
    // or outside the screen.
    Color pixel(int x, int y);
    bool drawing() const { return renderer_ != nullptr; }
    RenderSystem* renderSystem() const { return render_; }
    // Draws the game as it stands, without running a frame; a host made without Config.draw
    // draws from then on (a run that only needs a picture when something went wrong).
    bool drawNow();

protected:
    void setUpDrawing() override;
    bool gatherEvents(std::vector<InputEvent>& events) override;
    double frameSeconds() override { return config_.frameTime; }
    void present() override;

private:
    bool startDrawing();
    // Draws the game as it stands once, for a capture in a run that does not draw, and answers
    // that part of it (a new surface) keeping nothing else.
    SDL_Surface* drawOnce(SDL_Rect rect);

    Config config_;
    std::vector<InputEvent> queued_;
    SDL_Surface* frame_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    RenderSystem* render_ = nullptr;  // owned by the engine's hooks
};

}  // namespace quorvel
