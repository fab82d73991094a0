/*
 * Steps the game by hand: input calls queue events, and each step feeds them through the driver's
 * tick with a set frame time, without waiting on a display. Drawing is optional and goes through a
 * software renderer into a surface in memory, set up at construction, later by drawNow, or for a
 * single capture by drawOnce. The waiting helpers mix steps with short real sleeps, because worker
 * threads advance in real time and frames do not.
 */
#include "engine/host/HeadlessHost.h"

#include "engine/core/JobService.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/Resources.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace quorvel {

HeadlessHost::HeadlessHost(Registry& registry, Config config) : config_(std::move(config)) {
    makeEngine(registry, config_, true);
    engine_->input().screenSize = config_.screenSize;
    // Scales with the screen's height: the default 960 gives 0.5.
    engine_->resources().setRasterScale(config_.screenSize.y / 1920.0f);
    // Comes last because it calls back into setUpDrawing, which needs the engine and the screen
    // size.
    finishSetUp(config_, true);
}

void HeadlessHost::setUpDrawing() {
    if (config_.draw) startDrawing();
    // An undrawn run still draws the frames it captures (a photo).
    if (!config_.draw)
        engine_->setService(std::make_shared<ScreenCapture::DrawOnDemand>(
            ScreenCapture::DrawOnDemand{[this](int x, int y, int w, int h) {
                return drawOnce({x, y, w, h});
            }}));
}

bool HeadlessHost::startDrawing() {
    // drawNow comes through here on every call, so a host that already draws keeps its renderer
    // and render system.
    if (renderer_) return true;
    // XRGB: an ARGB target would read back with the alpha of whatever was drawn last.
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, int(config_.screenSize.x), int(config_.screenSize.y),
                                            32, SDL_PIXELFORMAT_RGB888);
    renderer_ = frame_ ? SDL_CreateSoftwareRenderer(frame_) : nullptr;
    if (!renderer_) {
        log::error(std::string("headless drawing is off: ") + SDL_GetError());
        return false;
    }
    engine_->resources().setRasterOnLoad(true);
    render_ = &installRendering(*engine_, renderer_);
    render_->setDrawOnlyWhenRead(config_.drawOnlyWhenRead);
    // The surface keeps its picture, so a frame that would draw the same again is left out.
    render_->setSkipUnchanged(true);
    return true;
}

SDL_Surface* HeadlessHost::drawOnce(SDL_Rect rect) {
    // Drawn on a renderer of its own that goes with its textures once the pixels are read.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(
        0, int(config_.screenSize.x), int(config_.screenSize.y), 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    SDL_Surface* pixels = nullptr;
    if (renderer) {
        // Lives only in this block, so it is gone before the renderer it draws with is destroyed
        // below.
        RenderSystem once(*engine_, renderer);
        once.renderFrame();
        SDL_RenderFlush(renderer);
        pixels = once.readPixels(rect);
    } else {
        log::error(std::string("cannot draw the frame for a capture: ") + SDL_GetError());
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (frame) SDL_FreeSurface(frame);
    return pixels;
}

bool HeadlessHost::drawNow() {
    if (!startDrawing()) return false;
    render_->renderFrame();
    SDL_RenderFlush(renderer_);
    return true;
}

HeadlessHost::~HeadlessHost() {
    engine_.reset();  // the render system and the textures go with it, before the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (frame_) SDL_FreeSurface(frame_);
}

bool HeadlessHost::saveScreenshot(const std::string& path, DataError& err) {
    if (!render_) {
        err = {path, "", "nothing is drawn (the host runs without drawing)"};
        return false;
    }
    SDL_Surface* shot = render_->readPixels({0, 0, frame_->w, frame_->h});
    if (!shot) {
        err = {path, "", std::string("cannot read the frame (") + SDL_GetError() + ")"};
        return false;
    }
    // The result is kept so that the surface is freed whether or not the file was written.
    bool ok = ScreenCapture::writePng(path, shot, err);
    SDL_FreeSurface(shot);
    return ok;
}

Color HeadlessHost::pixel(int x, int y) {
    if (!renderer_ || x < 0 || y < 0 || x >= frame_->w || y >= frame_->h) return Color::clear();
    render_->drawPending();
    SDL_RenderFlush(renderer_);
    // The pitch counts bytes, so the row is found on a byte pointer before it is read as 32-bit
    // pixels.
    const auto* row = static_cast<const Uint8*>(frame_->pixels) + y * frame_->pitch;
    Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(v, frame_->format, &r, &g, &b);
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

bool HeadlessHost::gatherEvents(std::vector<InputEvent>& events) {
    // Everything queued since the last step arrives in one frame, in the order of the calls.
    events.insert(events.end(), queued_.begin(), queued_.end());
    queued_.clear();
    return true;
}

void HeadlessHost::present() {
    if (renderer_) SDL_RenderFlush(renderer_);  // step 11: the frame is complete
}

void HeadlessHost::step(int frames) {
    for (int i = 0; i < frames; ++i)
        tick();
}

void HeadlessHost::runSeconds(float seconds) {
    // Rounds to the nearest frame, with at least one: at 1/60, 0.04 s is 2.4 frames and runs 2,
    // while 0.001 s still runs 1.
    int frames = static_cast<int>(seconds / config_.frameTime + 0.5f);
    step(frames < 1 ? 1 : frames);
}

bool HeadlessHost::settle(double maxSeconds) {
    JobService& jobs = engine().jobs();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    auto late = [&] { return std::chrono::steady_clock::now() > until; };
    const double frameTime = config_.frameTime;
    // frameSeconds reads this field, so the steps below cover no time until it is put back at the
    // end.
    config_.frameTime = 0;
    bool settled = false;
    while (!settled && !late()) {
        if (jobs.busy() > 0) {
            if (jobs.threaded())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            else
                step();  // the jobs run between frames
            continue;
        }
        // A job that starts and finishes within the step leaves busy() at 0; only the count of
        // started jobs shows that there may be more to take in.
        const uint64_t before = jobs.started();
        step();  // takes in what finished, and may start more
        settled = jobs.started() == before && jobs.busy() == 0;
    }
    config_.frameTime = frameTime;
    return settled;
}

// The condition is tested before each step, so one that already holds runs no frame, and once more
// after the last. It is also polled between sleeps, so it may be called many times per frame.
bool HeadlessHost::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
        // Frames here take no real time, but workers do: give busy ones a moment, so what is
        // waited for does not depend on how loaded the machine is.
        JobService& jobs = engine().jobs();
        if (!jobs.threaded()) continue;
        // At most 50 sleeps of 100 µs, about 5 ms a frame, ending early once the workers are idle
        // or the condition holds.
        for (int spin = 0; spin < 50 && jobs.busy() > 0 && !done(); ++spin)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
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

void HeadlessHost::pointerCancel() {
    queued_.push_back({InputEvent::PointerCancel, {}});
}

void HeadlessHost::tap(Vec2 p) {
    pointerDown(p);
    // Without this step the press and the release would reach the game in the same frame.
    step();
    pointerUp(p);
    step();
}

void HeadlessHost::drag(const std::vector<Vec2>& path) {
    if (path.empty()) return;
    pointerDown(path.front());
    step();
    // Starts at 1 because the press used the first point; three points take four frames: down, two
    // moves, up.
    for (size_t i = 1; i < path.size(); ++i) {
        pointerMove(path[i]);
        step();
    }
    pointerUp(path.back());
    step();
}

// Queues only the key going down and runs no frame; the caller steps to deliver it.
void HeadlessHost::pressBack() {
    InputEvent e{InputEvent::KeyDown, {}};
    e.key = Key::Back;
    queued_.push_back(e);
}

}  // namespace quorvel
