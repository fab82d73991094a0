#include "engine/host/WindowHost.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/AppIcon.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace quorvel {

namespace {

std::vector<PixelRect> usableAreas() {
    std::vector<PixelRect> out;
    int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

// Whether the GL context of `renderer` draws on the CPU. Only asked of SDL's GL renderers.
bool glOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    std::string name = info.name;
    if (name.rfind("opengl", 0) != 0) return false;  // "opengl", "opengles2"
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* s = getString(0x1F01);  // GL_RENDERER
    if (!s) return false;
    std::string gl(reinterpret_cast<const char*>(s));
    log::info("window: the GL renderer is " + gl);
    return isSoftwareGlRenderer(gl);
}

// SDL's software renderer, presenting straight to the window. Left to itself SDL would open a
// hidden GL window to see whether presenting through GL is faster, which loads GL after all;
// a user's SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
SDL_Renderer* softwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The user's SDL_RENDER_DRIVER wins; otherwise a hardware renderer, unless it is GL on the CPU,
// where SDL's own software renderer does the same work on one core instead of several.
SDL_Renderer* createRenderer(SDL_Window* window) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && *asked) {
        // As above: asked for by name, the software renderer would still present through GL.
        if (SDL_strcasecmp(asked, "software") == 0)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC)) return r;
        return SDL_CreateRenderer(window, -1, 0);
    }
    // Asking GL maps its driver and shader compiler (over 60 MB) for good, even when the answer
    // is the software renderer; on Linux a machine without a graphics device has no other answer.
#ifdef __linux__
    if (!hasGraphicsDevice("/dev/dri")) return softwareRenderer(window);
#endif
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (r && glOnCpu(r)) {
        SDL_DestroyRenderer(r);
        r = nullptr;
    }
    if (!r) r = softwareRenderer(window);
    return r;
}

}  // namespace

bool isSoftwareGlRenderer(const std::string& glRendererName) {
    std::string s = glRendererName;
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (s.find(cpu) != std::string::npos) return true;
    return false;
}

bool hasGraphicsDevice(const std::string& folder) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("card", 0) == 0 || n.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

bool WindowHost::opened(DataError& err) const {
    if (ok()) return true;
    err = error_;
    return false;
}

WindowHost::WindowHost(Registry& registry, Config config) : config_(std::move(config)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_.message = std::string("cannot start the video system: ") + SDL_GetError();
        return;
    }
    makeEngine(registry, config_, false);

    bool full = false;
    windowed_ = openingPlacement(&full);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (full) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config_.title.c_str(), windowed_.x, windowed_.y, windowed_.w,
                               windowed_.h, flags);
    if (!window_) {
        error_.message = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    fullscreen_ = full;
    settlePlacement();
    SDL_SetWindowMinimumSize(window_, windowfit::kMinWidth, windowfit::kMinHeight);
    setWindowIcon(window_, engine_->resources());
    renderer_ = createRenderer(window_);
    if (!renderer_) {
        error_.message = std::string("cannot draw into the window: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) rendererName_ = info.name;
    log::info("window: drawing with the " + rendererName_ + " renderer");

    layout();
    finishSetUp(config_, false);
    SDL_DisplayMode mode;
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    pacer_.setRate(SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
}

void WindowHost::setUpDrawing() {
    // Pictures are prepared for the largest the game can be on this display (full screen),
    // so F11 stays sharp without preparing them again.
    float rasterHeight = screen_.y;
    if (config_.screenSize.x <= 0) {
        SDL_Rect b;
        int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetDisplayBounds(display, &b) == 0)
            rasterHeight = std::max(rasterHeight, windowfit::gameScreenFor(b.w, b.h).y);
    }
    engine_->resources().setRasterScale(rasterHeight / float(windowfit::kReferenceHeight));
    engine_->resources().setRasterOnLoad(true);
    render_ = &installRendering(*engine_, renderer_);
    render_->setFrameTarget(frame_);
    // Frames that show nothing new are neither drawn nor presented.
    render_->setSkipUnchanged(true);
}

WindowHost::~WindowHost() {
    engine_.reset();  // the render system and its textures go first
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

PixelRect WindowHost::openingPlacement(bool* fullscreen) {
    auto areas = usableAreas();
    PixelRect primary = areas.empty() ? PixelRect{0, 0, 1280, 720} : areas.front();
    Settings& s = engine_->settings();
    *fullscreen = false;
    if (config_.screenSize.x > 0) {
        // A fixed screen: the window shows it pixel for pixel when the display has room.
        PixelRect fit = windowfit::openingWindow(primary);
        float scale = std::min(
            {1.0f, float(fit.w) / config_.screenSize.x, float(fit.h) / config_.screenSize.y});
        PixelRect r{0, 0, std::max(1, int(config_.screenSize.x * scale)),
                    std::max(1, int(config_.screenSize.y * scale))};
        r.x = primary.x + (primary.w - r.w) / 2;
        r.y = primary.y + (primary.h - r.h) / 2;
        return r;
    }
    if (kWindowWidth.stored(s)) {
        PixelRect last{kWindowX.read(s), kWindowY.read(s), kWindowWidth.read(s),
                       kWindowHeight.read(s)};
        if (windowfit::placementUsable(last, areas)) {
            *fullscreen = kWindowFullScreen.read(s) == 1;
            return last;
        }
        log::info("window: the stored window place no longer fits a display; opening centred");
    }
    return windowfit::openingWindow(primary);
}

void WindowHost::settlePlacement() {
    if (fullscreen_) return;
    // A new window's frame corner goes where the window was asked to open, while the place
    // kept is the inside's: the inside goes back there, or the window would creep down by its
    // title bar at every start.
    windowfit::Borders b;
    if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) b = {};
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    auto areas = usableAreas();
    if (areas.empty() || windowfit::placementUsable(windowfit::withFrame(windowed_, b), areas))
        return;
    // With its frame it sticks out of the display (a title bar above it, an edge below).
    PixelRect fit = windowfit::openingWindow(areas.front());
    if (config_.screenSize.x > 0) {
        fit.w = windowed_.w;
        fit.h = windowed_.h;
        fit.x = areas.front().x + (areas.front().w - fit.w) / 2;
        fit.y = areas.front().y + (areas.front().h - fit.h) / 2;
    }
    log::info("window: the window with its frame does not fit the display; opening centred");
    windowed_ = fit;
    SDL_SetWindowSize(window_, fit.w, fit.h);
    SDL_SetWindowPosition(window_, fit.x, fit.y);
}

void WindowHost::rememberPlacement() {
    if (fullscreen_ || !window_) return;
    Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
}

void WindowHost::storePlacement() {
    // A run with a fixed screen opens its own window size; it leaves the stored place alone.
    if (!window_ || config_.screenSize.x > 0) return;
    Settings& s = engine_->settings();
    kWindowX.write(s, windowed_.x);
    kWindowY.write(s, windowed_.y);
    kWindowWidth.write(s, windowed_.w);
    kWindowHeight.write(s, windowed_.h);
    kWindowFullScreen.write(s, fullscreen_ ? 1 : 0);
    if (s.dirty() && !s.save()) log::warn(s.path() + ": cannot store the window's place");
}

void WindowHost::layout() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    Vec2 screen = config_.screenSize.x > 0 ? config_.screenSize : windowfit::gameScreenFor(w, h);
    if (screen.x <= 0) return;  // too small to show anything: keep the last picture
    bool straight = straightToWindow(w, h, screen);
    if (screen != screen_ || (straight ? frame_ != nullptr : !frame_)) {
        screen_ = screen;
        engine_->input().screenSize = screen_;
        if (straight) {
            if (frame_) SDL_DestroyTexture(frame_);
            frame_ = nullptr;
        } else {
            makeFrameTexture();
        }
        // A new target is empty: the next frame must draw in full, changed scene or not.
        if (render_) render_->setFrameTarget(frame_);
        windowDirty_ = true;
    }
    picture_ = windowfit::letterbox(w, h, screen_);
    // Without render targets the game draws straight into the window; SDL letterboxes it.
    if (!frame_)
        SDL_RenderSetLogicalSize(renderer_, int(screen_.x), int(screen_.y));
    else
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
}

bool WindowHost::makeFrameTexture() {
    // Frames go to a picture of the game's own size, so the photo and the screenshot read the
    // game's pixels whatever the window's size, even after the frame was shown.
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    if (!SDL_RenderTargetSupported(renderer_)) return false;
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        frame_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, int(screen_.x),
                                   int(screen_.y));
        if (frame_) break;
    }
    if (!frame_) return false;
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    return true;
}

Vec2 WindowHost::pointToGame(float wx, float wy) const {
    // Drawing straight into the window, SDL's letterbox has put the mouse in game pixels.
    if (!frame_) return windowfit::outputToGame(wx, wy, wholeScreen(), screen_);
    // Window points → the renderer's pixels (they differ on high-density displays).
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    float sx = ww > 0 ? float(pw) / float(ww) : 1.0f;
    float sy = wh > 0 ? float(ph) / float(wh) : 1.0f;
    return windowfit::outputToGame(wx * sx, wy * sy, picture_, screen_);
}

Vec2 WindowHost::fingerToGame(float nx, float ny) const {
    // Likewise fingers, 0..1 across the game's picture.
    if (!frame_)
        return windowfit::outputToGame(nx * screen_.x, ny * screen_.y, wholeScreen(), screen_);
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    return windowfit::outputToGame(nx * float(pw), ny * float(ph), picture_, screen_);
}

int WindowHost::pointerFor(long long device, long long finger, bool lifting) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].device == device && fingers_[i].finger == finger) {
            int id = fingers_[i].pointer;
            if (lifting) fingers_.erase(fingers_.begin() + long(i));
            return id;
        }
    if (fingers_.empty()) nextFinger_ = 1;
    int id = nextFinger_++;
    if (!lifting) fingers_.push_back({device, finger, id});
    return id;
}

void WindowHost::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (on) rememberPlacement();
    fullscreen_ = on;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warn(std::string("window: cannot change full screen: ") + SDL_GetError());
        fullscreen_ = !on;
    } else if (!on) {
        // Back to where the window was (some drivers leave it at the display's size).
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    layout();
}

void WindowHost::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as finger events; SDL's mouse copies of them are not a second press.
            if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) break;
            events_.push_back(
                {ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown : InputEvent::PointerUp,
                 pointToGame(float(ev.button.x), float(ev.button.y))});
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            events_.push_back(
                {InputEvent::PointerMove, pointToGame(float(ev.motion.x), float(ev.motion.y))});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL makes from the mouse are the mouse's own events already.
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            InputEvent e{ev.type == SDL_FINGERDOWN ? InputEvent::PointerDown
                         : ev.type == SDL_FINGERUP ? InputEvent::PointerUp
                                                   : InputEvent::PointerMove,
                         fingerToGame(ev.tfinger.x, ev.tfinger.y)};
            e.pointer =
                pointerFor(ev.tfinger.touchId, ev.tfinger.fingerId, ev.type == SDL_FINGERUP);
            events_.push_back(e);
            break;
        }
        case SDL_KEYDOWN:
            if (ev.key.repeat) break;
            if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) {
                InputEvent k{InputEvent::KeyDown, {}};
                k.key = Key::Back;
                events_.push_back(k);
            } else if (ev.key.keysym.sym == SDLK_F11) {
                setFullscreen(!fullscreen_);
            }
            break;
        case SDL_WINDOWEVENT:
            windowDirty_ = true;  // shown, exposed, resized: the picture goes back
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
                    rememberPlacement();
                    layout();
                    SDL_DisplayMode mode;
                    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
                    if (SDL_GetCurrentDisplayMode(display, &mode) == 0)
                        pacer_.setRate(mode.refresh_rate);
                    break;
                }
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The release may never come: whatever the pointer holds lets go now.
                    fingers_.clear();
                    events_.push_back({InputEvent::PointerCancel, {}});
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool WindowHost::pumpEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) return false;
        handle(ev);
    }
    return true;
}

bool WindowHost::gatherEvents(std::vector<InputEvent>& events) {
    bool open = pumpEvents();
    events.insert(events.end(), events_.begin(), events_.end());
    events_.clear();
    return open;
}

double WindowHost::frameSeconds() {
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = lastCounter_ == 0
                    ? 1.0 / 60.0
                    : double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return dt;
}

void WindowHost::beforeFrame() {
    // Drawing straight into the window leaves nothing after a present (a browser clears its
    // canvas), neither to show again nor for the photo to read: every frame is drawn.
    if (!frame_ && render_) render_->requestRedraw();
    drawnBefore_ = render_ ? render_->framesDrawn() : 0;
}

void WindowHost::present() {
    // A frame the renderer skipped (it would draw what the last one did) is not shown again,
    // unless the window itself needs its picture back.
    bool redrawn = !render_ || render_->framesDrawn() != drawnBefore_;
    if (redrawn || windowDirty_) showFrame();
    windowDirty_ = false;
    // The mark the start-up figures are measured to: a scene's first frame on screen.
    if (const Scene* s = engine_->activeScene(); s && redrawn && s->name() != shownScene_) {
        shownScene_ = s->name();
        log::info("scene: " + shownScene_ + " first shown");
    }
}

void WindowHost::endRun() {
    rememberPlacement();
    storePlacement();
}

void WindowHost::showFrame() {
    if (frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_Rect dst{picture_.x, picture_.y, picture_.w, picture_.h};
        SDL_RenderCopy(renderer_, frame_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
}

bool WindowHost::saveScreenshot(const std::string& path, DataError& err) {
    if (!render_ || render_->framesDrawn() == 0) {
        err = {path, "", "no frame has been drawn"};
        return false;
    }
    SDL_Surface* shot = render_->readPixels({0, 0, int(screen_.x), int(screen_.y)});
    if (!shot) {
        err = {path, "", std::string("cannot read the frame (") + SDL_GetError() + ")"};
        return false;
    }
    bool ok = ScreenCapture::writePng(path, shot, err);
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace quorvel
