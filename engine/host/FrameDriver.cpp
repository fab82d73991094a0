/*
 * Builds the engine in two stages, leaving the host room between them to open its window, and runs
 * each frame as one fixed sequence from gathered events to background slices.
 */
#include "engine/host/FrameDriver.h"

#include "engine/core/JobService.h"
#include "engine/localization/Localization.h"

namespace quorvel {

FrameDriver::~FrameDriver() = default;

void FrameDriver::makeEngine(Registry& registry, const HostConfig& config, bool headless) {
    engine_ = std::make_unique<Engine>(registry, config.engineOptions(headless));
}

void FrameDriver::finishSetUp(const HostConfig& config, bool headless) {
    installEngineModules(*engine_, config, headless);
    setUpDrawing();
    if (!config.stringTables.empty()) startLocalization(*engine_, config.stringTables);
}

bool FrameDriver::loadScene(const std::string& nameOrPath, DataError& err) {
    return engine_->loadSceneNow(nameOrPath, err);
}

bool FrameDriver::tick() {
    if (!gatherEvents(events_)) return false;
    if (inputFeed) inputFeed(events_);
    engine_->input().beginFrame(events_);
    // Hosts append to this list, so an event left here would be handed to the input again next
    // frame.
    events_.clear();
    beforeFrame();
    engine_->frame(frameSeconds());
    present();
    engine_->jobs().runSlices(jobSliceSeconds);
    return !engine_->quitRequested();
}

}  // namespace quorvel
