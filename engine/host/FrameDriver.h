#pragma once
// One frame of the game, whatever runs it: the desktop window's loop, the headless host's
// steps and a browser's main-loop callback all call tick(). A host supplies its platform's
// events, the frame's duration and the present; the driver does the rest in the frame's order
// (engine/runtime/Engine.h) and then gives background jobs that run on this thread their slice.
// The engine is set up here too, the same way for every host.

#include "engine/core/Input.h"
#include "engine/host/HostConfig.h"
#include "engine/runtime/Engine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvel {

class Registry;

class FrameDriver {
public:
    virtual ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    Engine& engine() { return *engine_; }
    // Loads a scene now (Engine::loadSceneNow); false and `err` when it fails.
    bool loadScene(const std::string& nameOrPath, DataError& err);

    // One frame: events in, the engine's frame, present, background slices. False when the
    // game is over: the game quit in this frame, or the platform closed it (then no frame ran).
    bool tick();
    // Called before every frame with the platform's events; may add its own (the built-in
    // player).
    std::function<void(std::vector<InputEvent>&)> inputFeed;
    // How long background jobs that run on the main thread may take after each frame.
    double jobSliceSeconds = 0.004;

protected:
    FrameDriver() = default;
    // Makes the engine; the host opens its window (or none), then calls finishSetUp.
    void makeEngine(Registry& registry, const HostConfig& config, bool headless);
    // The engine's modules and platform, the host's drawing, then the string tables: one path
    // for every host.
    void finishSetUp(const HostConfig& config, bool headless);
    virtual void setUpDrawing() {}

    // Adds the platform's events since the last frame; false when the platform ends the game.
    virtual bool gatherEvents(std::vector<InputEvent>& events) = 0;
    // The real time the frame covers, in seconds.
    virtual double frameSeconds() = 0;
    virtual void beforeFrame() {}
    virtual void present() = 0;

    std::unique_ptr<Engine> engine_;

private:
    std::vector<InputEvent> events_;
};

// Adds the engine's subsystems (physics, audio, animation…) and the platform to an engine.
void installEngineModules(Engine& engine, const HostConfig& config, bool headless);

}  // namespace quorvel
