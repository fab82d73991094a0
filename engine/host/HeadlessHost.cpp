#include "engine/host/HeadlessHost.h"

#include "engine/localization/Localization.h"
#include "engine/reflect/Registry.h"

namespace quorvel {

HeadlessHost::HeadlessHost(Registry& registry, Config config) : config_(std::move(config)) {
    Engine::Options o;
    o.dataDir = config_.dataDir;
    o.headless = true;
    o.seed = config_.seed;
    o.resourceRoots = config_.resourceRoots;
    engine_ = std::make_unique<Engine>(registry, o);
    engine_->input().screenSize = config_.screenSize;
    installEngineModules(*engine_, true);
    if (!config_.stringTables.empty()) startLocalization(*engine_, config_.stringTables);
}

HeadlessHost::~HeadlessHost() {
    engine_.reset();
}

bool HeadlessHost::loadScene(const std::string& nameOrPath, std::string* error) {
    return engine_->loadSceneNow(nameOrPath, error);
}

void HeadlessHost::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->input().beginFrame(queued_);
        queued_.clear();
        engine_->frame(config_.frameTime);
    }
}

void HeadlessHost::runSeconds(float seconds) {
    int frames = static_cast<int>(seconds / config_.frameTime + 0.5f);
    step(frames < 1 ? 1 : frames);
}

bool HeadlessHost::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

void HeadlessHost::pointerDown(Vec2 p) {
    queued_.push_back({InputEvent::PointerDown, p});
}
void HeadlessHost::pointerMove(Vec2 p) {
    queued_.push_back({InputEvent::PointerMove, p});
}
void HeadlessHost::pointerUp(Vec2 p) {
    queued_.push_back({InputEvent::PointerUp, p});
}

void HeadlessHost::tap(Vec2 p) {
    pointerDown(p);
    step();
    pointerUp(p);
    step();
}

void HeadlessHost::drag(const std::vector<Vec2>& path) {
    if (path.empty()) return;
    pointerDown(path.front());
    step();
    for (size_t i = 1; i < path.size(); ++i) {
        pointerMove(path[i]);
        step();
    }
    pointerUp(path.back());
    step();
}

void HeadlessHost::pressBack() {
    InputEvent e{InputEvent::KeyDown, {}};
    e.key = Key::Back;
    queued_.push_back(e);
}

}  // namespace quorvel
