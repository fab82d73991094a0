#pragma once
// Draws each frame (step 10 of the frame, before OnPostRender):
//  1. every active, enabled camera by depth; the first clears the screen to its background;
//  2. for each camera: every active WorldDrawable (sprite renderers, skeletons, particles,
//     trails) by drawSortingOrder, then hierarchy order (depth first, parents before children,
//     the active scene's roots before the survivors'); then the camera canvases it draws, by
//     sortingOrder, each drawing its Graphics in hierarchy order;
//  3. the overlay canvases (and camera canvases without a camera) by sortingOrder;
//  4. the overlay passes added with addOverlay, in the order they were added.
// Overlay canvases and overlay passes draw in screen pixels from the lower left (drawQuad's
// corners); ctx.camera() is null there.

#include "engine/render/SdlRenderContext.h"

#include <functional>
#include <memory>
#include <vector>

namespace quorvel {

class DrawList;
class World;
struct FrameLists;

class RenderSystem {
public:
    RenderSystem(World& engine, SDL_Renderer* renderer);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The render system of the running engine, or null when that engine does not draw.
    static RenderSystem* current();
    // Called with the renderer of every render system that goes, while the renderer still
    // exists: a cache of textures made on it (the text pictures) lets them go.
    static void onRendererReleased(std::function<void(SDL_Renderer*)> listener);
    // A module above that makes textures of its own (the text pictures) counts each here: a new
    // one may reuse a freed one's address, so a frame compared by its textures compares this.
    static void noteTextureMade();

    void renderFrame();
    // On: renderFrame only notes that the frame is due; it is drawn when something reads it
    // (readPixels, drawPending), with the scene as it is then.
    void setDrawOnlyWhenRead(bool on) { onlyWhenRead_ = on; }
    void drawPending() {
        if (pending_) drawNow();
    }
    // On: a frame that would draw exactly what the last drawn one did is not drawn (the target
    // still holds that picture) and framesDrawn stays, so a window does not present it either.
    // What a frame draws is compared call by call (see DrawList), so any change that
    // reaches the picture counts, whatever made it.
    void setSkipUnchanged(bool on) {
        skipUnchanged_ = on;
        redraw_ = true;
    }
    bool skipsUnchanged() const { return skipUnchanged_; }
    // The next frame is drawn in full, changed or not (a window that lost its picture).
    void requestRedraw() { redraw_ = true; }
    uint64_t framesSkipped() const { return skipped_; }

    using OverlayPass = std::function<void(RenderContext&)>;
    // A pass drawn after everything else each frame (the toast overlay uses one). Returns an id
    // for removeOverlay.
    int addOverlay(OverlayPass pass);
    void removeOverlay(int id);

    // Where frames are drawn: null draws into the renderer's own output (the headless
    // surface); the window host gives an offscreen texture of the game's screen size so the
    // last frame can still be read after it has been shown.
    void setFrameTarget(SDL_Texture* target) {
        if (target != target_) redraw_ = true;  // a new target holds no picture yet
        target_ = target;
    }
    SDL_Texture* frameTarget() const { return target_; }

    // Part of the last frame, in SDL pixels (top-left origin), as a new RGBA32 surface with
    // alpha 255; null when the rectangle is empty or the read fails. The caller owns it.
    SDL_Surface* readPixels(SDL_Rect rect);

    SDL_Renderer* renderer() const { return renderer_; }
    SdlRenderContext& context() { return ctx_; }
    uint64_t framesDrawn() const { return frames_; }
    World& engine() const { return engine_; }

private:
    void drawNow();
    void clearTarget(Color background);
    template <class Context>
    void drawPasses(const FrameLists& lists, Context& ctx);

    World& engine_;
    bool onlyWhenRead_ = false;
    bool pending_ = false;
    SDL_Renderer* renderer_;
    SDL_Texture* target_ = nullptr;
    SdlRenderContext ctx_;
    std::vector<std::pair<int, OverlayPass>> overlays_;
    int nextOverlayId_ = 1;
    uint64_t frames_ = 0;
    bool skipUnchanged_ = false;
    bool redraw_ = true;
    uint64_t lastSignature_ = 0;
    uint64_t skipped_ = 0;
    std::unique_ptr<DrawList> list_;
};

// Makes a render system for `renderer` and sets engine.hooks().render to it; the engine owns
// it from then on (it goes with the engine's hooks, before the renderer may be destroyed).
RenderSystem& installRendering(World& engine, SDL_Renderer* renderer);

}  // namespace quorvel
