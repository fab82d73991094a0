/*
 * Draws a World's frames by walking its scene trees into flat lists, sorting those, and writing
 * the resulting draw calls into a DrawList that is replayed only when needed. renderFrame either
 * draws at once or marks the frame pending until drawPending or readPixels asks for it.
 * Collecting, sorting, recording, comparing and replaying must run in that order, since each step
 * uses the finished result of the one before. Registered systems, release listeners and the
 * texture count are static, shared by all render systems.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawLayer.h"
#include "engine/render/DrawList.h"
#include "engine/render/LayerDrawable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace quorvel {

namespace {
std::vector<RenderSystem*>& systems() {
    static std::vector<RenderSystem*> all;
    return all;
}

std::vector<std::function<void(SDL_Renderer*)>>& releaseListeners() {
    static std::vector<std::function<void(SDL_Renderer*)>> all;
    return all;
}
unsigned long long gTexturesMadeAbove = 0;

struct CanvasDraw {
    DrawLayer* canvas = nullptr;
    Behaviour* component = nullptr;        // the layer's own component
    std::vector<LayerDrawable*> graphics;  // hierarchy order
};

struct DrawableDraw {
    WorldDrawable* drawable;
    int order;
};
}  // namespace

struct FrameLists {
    std::vector<Camera*> cameras;
    std::vector<DrawableDraw> drawables;
    std::vector<CanvasDraw> canvases;
    std::vector<Camera*> canvasCameras;  // the camera each canvas draws with, null: overlay
    Color background;
};

namespace {

// Depth first over the active objects; a UI object belongs to the outermost layer above it.
void collect(GameObject* o, int canvas, FrameLists& out) {
    // Testing the object's own flag is enough: an inactive parent ends the walk before its
    // children are reached.
    if (!o->activeSelf()) return;
    if (canvas < 0)
        if (auto* c = o->getComponent<DrawLayer>()) {
            // An index, not a pointer, because later push_backs may move the vector's elements. A
            // nested layer arrives with canvas >= 0, so its graphics join the outer one.
            canvas = int(out.canvases.size());
            out.canvases.push_back({c, dynamic_cast<Behaviour*>(c), {}});
        }
    for (auto& comp : o->components()) {
        auto* b = dynamic_cast<Behaviour*>(comp.get());
        if (!b || !b->enabled()) continue;
        if (auto* cam = dynamic_cast<Camera*>(b)) {
            out.cameras.push_back(cam);
        } else if (auto* g = dynamic_cast<LayerDrawable*>(b)) {
            // A LayerDrawable with no layer above it is dropped.
            if (canvas >= 0) out.canvases[size_t(canvas)].graphics.push_back(g);
        } else if (auto* d = dynamic_cast<WorldDrawable*>(b)) {
            out.drawables.push_back({d, d->drawSortingOrder()});
        }
    }
    for (auto& child : o->children())
        collect(child.get(), canvas, out);
}

void drawCanvas(const CanvasDraw& cd, RenderContext& ctx) {
    for (LayerDrawable* g : cd.graphics)
        g->drawGraphic(ctx);
}
}  // namespace

RenderSystem::RenderSystem(World& engine, SDL_Renderer* renderer)
    : engine_(engine), renderer_(renderer), ctx_(renderer) {
    systems().push_back(this);
}

RenderSystem::~RenderSystem() {
    // Runs in the destructor body, while ctx_ and list_ are still alive; list_ is declared last,
    // so it then goes before the ctx_ it was built on.
    for (auto& f : releaseListeners())
        f(renderer_);
    std::erase(systems(), this);
}

void RenderSystem::onRendererReleased(std::function<void(SDL_Renderer*)> listener) {
    releaseListeners().push_back(std::move(listener));
}

void RenderSystem::noteTextureMade() {
    ++gTexturesMadeAbove;
}

// Matches engines by address; with no current World nothing matches and the result is null.
RenderSystem* RenderSystem::current() {
    World* e = World::current();
    for (RenderSystem* s : systems())
        if (&s->engine_ == e) return s;
    return nullptr;
}

// Ids start at 1 and are not reused after a removal, so a stale id cannot remove a later pass.
int RenderSystem::addOverlay(OverlayPass pass) {
    overlays_.emplace_back(nextOverlayId_, std::move(pass));
    return nextOverlayId_++;
}

void RenderSystem::removeOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
}

void RenderSystem::renderFrame() {
    if (onlyWhenRead_) {
        // Several calls before a read leave one pending frame, so only one is drawn.
        pending_ = true;
        return;
    }
    drawNow();
}

void RenderSystem::drawNow() {
    // Cleared first, so a pass that calls readPixels or drawPending while being recorded does not
    // start the frame again.
    pending_ = false;
    FrameLists lists;
    for (Scene* s : {engine_.activeScene(), engine_.survivorScene()})
        if (s)
            for (auto& root : s->roots())
                collect(root.get(), -1, lists);
    // Stable, so ties keep hierarchy order: depths 0, 1, 0 draw as first, third, second, and the
    // first camera gives the background.
    std::stable_sort(lists.cameras.begin(), lists.cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    std::stable_sort(
        lists.drawables.begin(), lists.drawables.end(),
        [](const DrawableDraw& a, const DrawableDraw& b) { return a.order < b.order; });
    // A disabled layer still claimed its graphics in collect, so removing it here hides everything
    // under it, nested layers included.
    std::erase_if(lists.canvases,
                  [](const CanvasDraw& c) { return !c.component || !c.component->enabled(); });
    std::stable_sort(lists.canvases.begin(), lists.canvases.end(),
                     [](const CanvasDraw& a, const CanvasDraw& b) {
                         return a.canvas->layerSortingOrder() < b.canvas->layerSortingOrder();
                     });
    // Filled after the erase and the sort, because drawPasses pairs canvasCameras[i] with
    // canvases[i].
    for (const CanvasDraw& cd : lists.canvases)
        lists.canvasCameras.push_back(cd.canvas->layerCamera());
    lists.background =
        lists.cameras.empty() ? Color::black() : lists.cameras.front()->backgroundColor;

    // Write the frame down first: the same calls as last time draw the picture the target
    // already holds, and what a picture over the whole screen hides need not be drawn.
    if (!list_) list_ = std::make_unique<DrawList>(ctx_);
    DrawList& list = *list_;
    list.clear();
    // The clear colour and the target are not draw calls, so they are entered by hand; otherwise a
    // change in either could go unnoticed.
    list.addColor(lists.background);
    list.addPointer(target_);
    // Drawables and overlay passes run here even if the frame is then skipped; skipping saves the
    // clear and the replay.
    drawPasses(lists, list);
    // Added after the passes, so textures counted while they ran are included.
    list.add(gTexturesMadeAbove);
    if (skipUnchanged_) {
        // Compared before lastSignature_ is overwritten. The signature is kept only while skipping
        // is on, and setSkipUnchanged forces a redraw so an old one is not relied on.
        bool same = !redraw_ && !list.madeTextures() && list.signature() == lastSignature_;
        lastSignature_ = list.signature();
        redraw_ = false;
        if (same) {
            ++skipped_;
            return;
        }
    }
    ctx_.beginFrame();
    // The target must be bound even when a covering picture makes the clear needless.
    if (list.coversScreen()) {
        if (SDL_GetRenderTarget(renderer_) != target_) SDL_SetRenderTarget(renderer_, target_);
    } else {
        clearTarget(lists.background);
    }
    list.replay();
    ++frames_;
}

void RenderSystem::clearTarget(Color bg) {
    if (SDL_GetRenderTarget(renderer_) != target_) SDL_SetRenderTarget(renderer_, target_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, toByte(bg.r), toByte(bg.g), toByte(bg.b), 255);
    SDL_RenderClear(renderer_);
}

template <class Context>
void RenderSystem::drawPasses(const FrameLists& lists, Context& ctx) {
    Vec2 screen = engine_.input().screenSize;
    float time = float(engine_.time());
    for (Camera* cam : lists.cameras) {
        // begin sets the space for the draws after it; each canvas switches to its own, and the
        // next camera sets it again. Two cameras and three drawables make six draws.
        ctx.begin(cam, cam->worldToSdlScreen(), screen, time);
        for (const DrawableDraw& d : lists.drawables)
            d.drawable->draw(ctx);
        for (size_t i = 0; i < lists.canvases.size(); ++i) {
            // A canvas whose camera is not in lists.cameras is drawn by neither loop, as the
            // overlay loop takes only null cameras.
            if (lists.canvasCameras[i] != cam) continue;
            ctx.begin(cam, lists.canvases[i].canvas->layerToScreen(), screen, time);
            drawCanvas(lists.canvases[i], ctx);
        }
    }

    // Flips y: on a screen 960 high, (10, 0) lands at (10, 960) and (10, 960) at (10, 0).
    Affine2 overlaySpace{1, 0, 0, -1, 0, screen.y};
    for (size_t i = 0; i < lists.canvases.size(); ++i) {
        if (lists.canvasCameras[i]) continue;
        ctx.begin(nullptr, overlaySpace, screen, time);
        drawCanvas(lists.canvases[i], ctx);
    }
    // A pass added during the frame first runs in the next one; a removed one still runs in this
    // one.
    auto passes = overlays_;  // a pass may add or remove passes
    for (auto& [id, pass] : passes) {
        ctx.begin(nullptr, overlaySpace, screen, time);
        pass(ctx);
    }
}

SDL_Surface* RenderSystem::readPixels(SDL_Rect rect) {
    drawPending();
    Vec2 screen = engine_.input().screenSize;
    SDL_Rect bounds{0, 0, int(screen.x), int(screen.y)};
    // A rectangle partly outside the screen is refused, not clipped.
    if (rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.w > bounds.w ||
        rect.y + rect.h > bounds.h)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    // SDL reads from the bound target, so it is switched for the read and restored before the
    // result is checked.
    if (previous != target_) SDL_SetRenderTarget(renderer_, target_);
    int rc = SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
    if (previous != target_) SDL_SetRenderTarget(renderer_, previous);
    if (rc != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    // The frame is opaque; some targets read back with a meaningless alpha.
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, which may exceed w * 4. RGBA32 keeps alpha in each pixel's
        // fourth byte: pixel 2 has it at byte 11.
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            row[x * 4 + 3] = 255;
    }
    return s;
}

RenderSystem& installRendering(World& engine, SDL_Renderer* renderer) {
    // Shared because std::function needs a copyable callable. The hook holds the last reference,
    // so replacing it destroys the system and leaves the returned reference dangling.
    auto system = std::make_shared<RenderSystem>(engine, renderer);
    RenderSystem& ref = *system;
    engine.hooks().render = [system] { system->renderFrame(); };
    return ref;
}

}  // namespace quorvel
