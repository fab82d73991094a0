#pragma once
// A RenderContext that only writes down what a frame draws, to be drawn afterwards on the real
// context with exactly the same calls, and folds every call (textures, corners, colours, modes,
// the passes' mappings) into one number on the way. Two frames with the same number show the
// same picture, so the second need not be drawn. A texture made while recording (a sprite's
// first upload) marks the frame as changed, since it may sit where a freed one was.

#include "engine/render/SdlRenderContext.h"

#include <cstdint>
#include <vector>

namespace quorvel {

class DrawList : public RenderContext {
public:
    // Textures come from `real`, which the list is drawn on.
    explicit DrawList(SdlRenderContext& real) : real_(real) {}

    // Empties the list and starts a new number.
    void clear();
    // Folds in anything else the picture depends on (the clear colour, the target, a count).
    void add(uint64_t v) {
        h_ = (h_ ^ v) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    void addFloat(float f);
    void addColor(Color c);
    void addPointer(const void* p) { add(uint64_t(reinterpret_cast<uintptr_t>(p))); }
    uint64_t signature() const { return h_; }
    bool madeTextures() const { return madeTextures_; }
    // Draws what was recorded on the real context.
    void replay();
    // Some picture covers every pixel of the screen: what was there before is never seen.
    bool coversScreen() const { return firstShown() != kNoCover; }

    void begin(const Camera* camera, Affine2 worldToScreen, Vec2 screen, float time);

    SDL_Renderer* sdl() override { return real_.sdl(); }
    Vec2 screenSize() const override { return pass_.screen; }
    const Camera* camera() const override { return pass_.camera; }
    Affine2 worldToScreen() const override { return pass_.toScreen; }
    float time() const override { return pass_.time; }
    SDL_Texture* texture(const Sprite& sprite) override;
    void drawQuad(SDL_Texture* tex, const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color tint,
                  Material::Mode mode) override;
    void drawSprite(const Sprite& sprite, const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color tint,
                    Material::Mode mode) override;
    void drawGeometry(SDL_Texture* tex, const std::vector<RenderVertex>& vertices,
                      const std::vector<int>& indices, Material::Mode mode) override;

private:
    struct Pass {
        const Camera* camera = nullptr;
        Affine2 toScreen;
        Vec2 screen;
        float time = 0;
    };
    struct Call {
        enum Kind { Begin, Quad, Sprite, Geometry } kind;
        size_t pass = 0;  // Begin
        SDL_Texture* texture = nullptr;
        const quorvel::Sprite* sprite = nullptr;
        Vec2 corners[4];
        Vec2 uv0, uv1;
        Color tint;
        Material::Mode mode = Material::Mode::Normal;
        size_t first = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Geometry
    };
    void addQuad(const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color tint, Material::Mode mode);
    // The first call that shows: from it on, opaque pictures cover the whole screen.
    static constexpr size_t kNoCover = size_t(-1);
    size_t firstShown() const;
    Call& quad(Call::Kind kind, const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color tint,
               Material::Mode mode);

    SdlRenderContext& real_;
    uint64_t h_ = 0;
    bool madeTextures_ = false;
    Pass pass_;
    std::vector<Pass> passes_;
    std::vector<Call> calls_;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    std::vector<RenderVertex> vertexScratch_;
    std::vector<int> indexScratch_;
    mutable std::vector<const Pass*> passOf_;
};

}  // namespace quorvel
