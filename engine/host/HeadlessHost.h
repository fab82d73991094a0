#pragma once
// Runs the game without a window: fixed frame time, injected input, silent audio with a log.
// Tests, the benchmarks and `quorvel --headless` all go through it.

#include "engine/core/Input.h"
#include "engine/host/HostConfig.h"
#include "engine/runtime/Engine.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;

namespace quorvel {

class Registry;
class RenderSystem;

class HeadlessHost {
public:
    struct Config : HostConfig {
        Config() { seed = 1; }
        float frameTime = 1.0f / 60.0f;
        Vec2 screenSize{640, 960};
        bool draw = false;  // rasterise frames (pixel checks, screenshots)
        // With draw: a frame is rasterised only when its picture is read (a screenshot, a
        // photo, a pixel); the others run every step but the drawing.
        bool drawOnlyWhenRead = false;
        std::vector<std::string> stringTables;  // loaded at start when given
    };
    HeadlessHost(Registry& registry, Config config);
    explicit HeadlessHost(Registry& registry) : HeadlessHost(registry, Config{}) {}
    ~HeadlessHost();

    Engine& engine() { return *engine_; }
    const Config& config() const { return config_; }

    bool loadScene(const std::string& nameOrPath, std::string* error = nullptr);
    void step(int frames = 1);
    // Steps until `seconds` of real (unscaled) time have passed.
    void runSeconds(float seconds);
    // Steps until `done` holds or `maxFrames` frames have run; true when it held.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 600);

    // Input, in screen pixels with the origin at the bottom left. Each call is delivered at
    // the next step.
    void pointerDown(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p);
    void tap(Vec2 p);  // down, one frame, up, one frame
    // Presses at the first point, moves through the rest one frame per point, releases.
    void drag(const std::vector<Vec2>& path);
    void pressBack();
    // Called before every frame with the queued input; may add its own (the built-in player).
    std::function<void(std::vector<InputEvent>&)> inputFeed;

    // With Config.draw, frames are drawn by a software renderer into an opaque picture of the
    // screen size. Writes the last frame as PNG (atomically); false, with the reason, when the
    // host does not draw or the file cannot be written.
    bool saveScreenshot(const std::string& path, std::string* error = nullptr);
    // A pixel of the last frame, origin at the top left; transparent black when not drawing
    // or outside the screen.
    Color pixel(int x, int y);
    bool drawing() const { return renderer_ != nullptr; }
    RenderSystem* renderSystem() const { return render_; }
    // Draws the game as it stands, without running a frame; a host made without Config.draw
    // draws from then on (a run that only needs a picture when something went wrong).
    bool drawNow();

private:
    bool startDrawing();

    Config config_;
    std::unique_ptr<Engine> engine_;
    std::vector<InputEvent> queued_;
    SDL_Surface* frame_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    RenderSystem* render_ = nullptr;  // owned by the engine's hooks
};

// Adds the engine's subsystems (physics, audio, animation…) to an engine.
void installEngineModules(Engine& engine, bool headless);

}  // namespace quorvel
