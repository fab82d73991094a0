#pragma once
// RenderContext on an SDL_Renderer. Sprite textures are made on first use and kept on the
// sprite; the context releases the ones still alive when it goes, so a sprite never holds a
// texture of a renderer that no longer exists.

#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace quorvel {

// One call that reached SDL, as the benchmarks replay it with plain SDL calls.
struct SdlDrawCall {
    enum Kind { Copy, Fill, Geometry } kind = Copy;
    SDL_Texture* texture = nullptr;
    bool hasSource = false;
    SDL_Rect source{};
    SDL_FRect dest{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Color modulation{255, 255, 255, 255};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

class SdlRenderContext : public RenderContext {
public:
    explicit SdlRenderContext(SDL_Renderer* renderer);
    ~SdlRenderContext() override;
    SdlRenderContext(const SdlRenderContext&) = delete;
    SdlRenderContext& operator=(const SdlRenderContext&) = delete;

    // The render system sets these for each pass.
    void begin(const Camera* camera, Affine2 worldToScreen, Vec2 screen, float time);

    SDL_Renderer* sdl() override { return renderer_; }
    Vec2 screenSize() const override { return screen_; }
    const Camera* camera() const override { return camera_; }
    Affine2 worldToScreen() const override { return toScreen_; }
    float time() const override { return time_; }
    SDL_Texture* texture(const Sprite& sprite) override;
    void drawQuad(SDL_Texture* tex, const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color tint,
                  Material::Mode mode) override;
    void drawSprite(const Sprite& sprite, const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color tint,
                    Material::Mode mode) override;
    void drawGeometry(SDL_Texture* tex, const std::vector<RenderVertex>& vertices,
                      const std::vector<int>& indices, Material::Mode mode) override;

    // Draw calls since the context was made (quads and geometry batches that reached SDL).
    long drawCalls() const { return drawCalls_; }
    size_t textureCount() const { return spriteTextures_.size(); }
    size_t bakedTintCount() const { return baked_.size(); }
    // Every SDL draw call is appended here while set (null: nothing is recorded).
    void setRecorder(std::vector<SdlDrawCall>* calls) { recorder_ = calls; }

private:
    static void releaseSpriteTexture(void* texture);
    void prepare(SDL_Texture* tex, Color tint, Material::Mode mode);
    SDL_Texture* baked(const Sprite& sprite, SDL_Texture* tex, SDL_Color rgb, int w, int h);
    void dropBaked(const Sprite* sprite);
    bool offScreen(const Vec2 s[4]) const;
    bool copyAxisAligned(SDL_Texture* tex, const Vec2 s[4], Vec2 uv0, Vec2 uv1, Color tint,
                         Material::Mode mode);
    void drawWind(SDL_Texture* tex, const Vec2 s[4], Vec2 uv0, Vec2 uv1, Color tint);

    SDL_Renderer* renderer_;
    const Camera* camera_ = nullptr;
    Affine2 toScreen_;
    Vec2 screen_;
    float time_ = 0;
    long drawCalls_ = 0;
    std::unordered_map<SDL_Texture*, const Sprite*> spriteTextures_;
    // A sprite drawn with the same tint at the same size two frames running gets a texture
    // of that size with the tint in it, so SDL copies it without scaling or modulating.
    struct Look {
        SDL_Color rgb{255, 255, 255, 255};
        int w = 0, h = 0;
        bool operator==(const Look& o) const {
            return rgb.r == o.rgb.r && rgb.g == o.rgb.g && rgb.b == o.rgb.b && w == o.w && h == o.h;
        }
    };
    struct Baked {
        SDL_Texture* texture = nullptr;
        Look holds;  // what `texture` holds
        Look asked;  // what the last draw wanted
        bool valid = false;
    };
    std::unordered_map<const Sprite*, Baked> baked_;
    bool opaqueDraw_ = false;
    void record(SdlDrawCall::Kind kind, SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect* dst,
                int flip, const SDL_Vertex* v, int nv, const int* idx, int ni);

    std::vector<SdlDrawCall>* recorder_ = nullptr;
    SDL_BlendMode lastBlend_ = SDL_BLENDMODE_BLEND;
    SDL_Color lastColor_{255, 255, 255, 255};
    std::vector<SDL_Vertex> vertexScratch_;
    std::vector<int> indexScratch_;
};

// 0..1 colour channel → 0..255.
inline Uint8 toByte(float c) {
    return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

}  // namespace quorvel
