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
    void drawGeometry(SDL_Texture* tex, const std::vector<RenderVertex>& vertices,
                      const std::vector<int>& indices, Material::Mode mode) override;

    // Draw calls since the context was made (quads and geometry batches that reached SDL).
    long drawCalls() const { return drawCalls_; }
    size_t textureCount() const { return spriteTextures_.size(); }

private:
    static void releaseSpriteTexture(void* texture);
    void prepare(SDL_Texture* tex, Color tint, Material::Mode mode);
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
    std::vector<SDL_Vertex> vertexScratch_;
    std::vector<int> indexScratch_;
};

// 0..1 colour channel → 0..255.
inline Uint8 toByte(float c) {
    return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

}  // namespace quorvel
