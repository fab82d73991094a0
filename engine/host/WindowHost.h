#pragma once
// The desktop window: SDL events become input, frames are timed by the clock, F11 toggles full
// screen. The game's screen size is fixed at start; a resized window scales it with borders.

#include "engine/core/Engine.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace quorvel {

class Registry;
class RenderSystem;

class WindowHost {
public:
    struct Config {
        Vec2 screenSize{640, 960};
        std::string dataDir;
        unsigned seed = 0;
        std::string title = "Quorvel";
    };
    WindowHost(Registry& registry, Config config);
    ~WindowHost();
    bool ok() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

    Engine& engine() { return *engine_; }
    bool loadScene(const std::string& nameOrPath, std::string* error = nullptr);
    // Runs until the window closes, the game quits or `maxFrames` frames ran (0: no limit).
    void run(long maxFrames);
    // Writes the last frame (at the game's screen size) as PNG, atomically.
    bool saveScreenshot(const std::string& path, std::string* error = nullptr);
    // Called before every frame with the platform's events; may add its own (the built-in player).
    std::function<void(std::vector<InputEvent>&)> inputFeed;

private:
    bool pumpEvents();
    void present();
    Vec2 toScreen(int wx, int wy) const;

    Config config_;
    std::unique_ptr<Engine> engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;    // the game draws here; shown scaled into the window
    RenderSystem* render_ = nullptr;  // owned by the engine's hooks
    std::string error_;
    std::vector<InputEvent> events_;
    bool fullscreen_ = false;
};

}  // namespace quorvel
