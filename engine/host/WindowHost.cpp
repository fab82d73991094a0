#include "engine/host/WindowHost.h"

#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine/localization/Localization.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/Resources.h"

#include <SDL.h>

#include <algorithm>

namespace quorvel {

WindowHost::WindowHost(Registry& registry, Config config) : config_(std::move(config)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start the video system: ") + SDL_GetError();
        return;
    }
    window_ =
        SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         int(config_.screenSize.x), int(config_.screenSize.y),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("cannot draw into the window: ") + SDL_GetError();
        return;
    }
    // The game draws into a fixed logical screen; SDL letterboxes it into the window.
    SDL_RenderSetLogicalSize(renderer_, int(config_.screenSize.x), int(config_.screenSize.y));
    Engine::Options o;
    o.dataDir = config_.dataDir;
    o.headless = false;
    o.seed = config_.seed;
    engine_ = std::make_unique<Engine>(registry, o);
    engine_->input().screenSize = config_.screenSize;
    engine_->resources().setRasterScale(config_.screenSize.y / 1920.0f);
    engine_->resources().setRasterOnLoad(true);
    installEngineModules(*engine_, false);
    // Frames go to a picture of the game's own size, so the photo and the screenshot read the
    // game's pixels whatever the window's size, even after the frame was shown.
    if (SDL_RenderTargetSupported(renderer_)) {
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                   int(config_.screenSize.x), int(config_.screenSize.y));
        if (!frame_)
            frame_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  int(config_.screenSize.x), int(config_.screenSize.y));
        if (frame_) SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
    }
    render_ = &installRendering(*engine_, renderer_);
    render_->setFrameTarget(frame_);
}

WindowHost::~WindowHost() {
    engine_.reset();  // the render system and its textures go first
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool WindowHost::loadScene(const std::string& nameOrPath, std::string* error) {
    return engine_->loadSceneNow(nameOrPath, error);
}

Vec2 WindowHost::toScreen(int wx, int wy) const {
    // Window pixels → the game's screen pixels, origin at the lower left.
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
    return {std::clamp(lx, 0.0f, config_.screenSize.x),
            config_.screenSize.y - std::clamp(ly, 0.0f, config_.screenSize.y)};
}

bool WindowHost::pumpEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    events_.push_back(
                        {InputEvent::PointerDown, toScreen(ev.button.x, ev.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    events_.push_back({InputEvent::PointerUp, toScreen(ev.button.x, ev.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    events_.push_back(
                        {InputEvent::PointerMove, toScreen(ev.motion.x, ev.motion.y)});
                break;
            case SDL_KEYDOWN:
                if (ev.key.repeat) break;
                if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) {
                    InputEvent k{InputEvent::KeyDown, {}};
                    k.key = Key::Back;
                    events_.push_back(k);
                } else if (ev.key.keysym.sym == SDLK_F11) {
                    fullscreen_ = !fullscreen_;
                    SDL_SetWindowFullscreen(window_,
                                            fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                }
                break;
            default:
                break;
        }
    }
    return true;
}

void WindowHost::run(long maxFrames) {
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    for (long frame = 0; maxFrames <= 0 || frame < maxFrames; ++frame) {
        if (!pumpEvents()) break;
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = double(now - last) / double(freq);
        last = now;
        if (inputFeed) inputFeed(events_);
        engine_->input().beginFrame(events_);
        events_.clear();
        engine_->frame(frame == 0 ? 1.0 / 60.0 : dt);
        present();
        if (engine_->quitRequested()) break;
    }
}

void WindowHost::present() {
    if (frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);  // letterboxed by the logical size
    }
    SDL_RenderPresent(renderer_);
}

bool WindowHost::saveScreenshot(const std::string& path, std::string* error) {
    if (!render_ || render_->framesDrawn() == 0) {
        if (error) *error = path + ": no frame has been drawn";
        return false;
    }
    SDL_Surface* shot =
        render_->readPixels({0, 0, int(config_.screenSize.x), int(config_.screenSize.y)});
    if (!shot) {
        if (error) *error = path + ": cannot read the frame (" + SDL_GetError() + ")";
        return false;
    }
    bool ok = ScreenCapture::writePng(path, shot, error);
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace quorvel
