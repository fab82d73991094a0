#pragma once
// RenderContext on an SDL_Renderer. Sprite textures are made on first use and kept on the
// sprite; the context releases the ones still alive when it goes, so a sprite never holds a
// texture of a renderer that no longer exists.

#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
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
    double angle = 0;  // degrees clockwise about the centre of `dest`
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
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
    // Textures holding a sprite's tint or drawn size now.
    size_t bakedLooks() const {
        size_t n = 0;
        for (auto& [sprite, b] : baked_)
            n += b.made.size();
        return n;
    }
    // Looks baked since the context was made.
    long bakesMade() const { return bakesMade_; }
    // The render system calls this before each frame it draws; baked looks not drawn for a
    // while are let go here.
    void beginFrame();
    // While set, sprites are prepared as if drawn (their looks asked for and baked) but
    // nothing reaches the screen: they lie under something that hides them.
    void setHidden(bool hidden) { hidden_ = hidden; }
    // Every SDL draw call is appended here while set (null: nothing is recorded).
    void setRecorder(std::vector<SdlDrawCall>* calls) { recorder_ = calls; }

private:
    static void releaseSpriteTexture(void* texture);
    void prepare(SDL_Texture* tex, Color tint, Material::Mode mode);
    void dropBaked(const Sprite* sprite);
    bool offScreen(const Vec2 s[4]) const;
    bool copyAxisAligned(SDL_Texture* tex, const Vec2 s[4], Vec2 uv0, Vec2 uv1, Color tint,
                         Material::Mode mode);
    bool copyTurned(SDL_Texture* tex, const Vec2 s[4], Vec2 uv0, Vec2 uv1, Color tint,
                    Material::Mode mode);
    void drawWind(SDL_Texture* tex, const Vec2 s[4], Vec2 uv0, Vec2 uv1, Color tint);
    bool windSlices(SDL_Texture* tex, const Vec2 s[4], Vec2 uv0, Vec2 uv1, Color tint);
    bool fillSolid(SDL_Texture* tex, const SDL_FRect& dst, Color tint, Material::Mode mode);
    // A rectangle in the colour `prepare` set.
    void fill(const SDL_FRect& dst, Material::Mode mode);
    // A large see-through one, in software: false when it is not drawn so.
    bool fillSeeThrough(const SDL_FRect& dst);
    // Triangles to SDL; in software, cut first into pieces it fills right.
    void geometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni);
    // How many pixels a side of `length` covers when drawn: in software as SDL counts them.
    int landedSize(float length) const {
        return software_ ? int(length) : int(std::lround(length));
    }
    // The pixel format of what is drawn into now.
    Uint32 targetFormat() const;
    // A texture of `format` holding the surface's pixels (null when either fails).
    SDL_Texture* uploadAs(SDL_Surface* surface, Uint32 format);

    SDL_Renderer* renderer_;
    bool software_ = false;
    const Camera* camera_ = nullptr;
    Affine2 toScreen_;
    Vec2 screen_;
    float time_ = 0;
    long drawCalls_ = 0;
    std::unordered_map<SDL_Texture*, const Sprite*> spriteTextures_;
    // Sprite textures whose every pixel is one colour (a small white picture stretched over the
    // screen as a flash): drawn as a fill of that colour.
    std::unordered_map<SDL_Texture*, SDL_Color> solid_;
    // A sprite's tint and drawn size baked into a texture of its own, so SDL copies it without
    // modulating or scaling. A tint asked two frames running is baked at the picture's own
    // size; a drawn size only once it has held for a few frames, so a size that keeps changing
    // (a pulse, a bob, a pop) is scaled from the tinted picture instead of baked anew. One
    // sprite may be shown in several looks at once (the same hair in two colours).
    // An opaque picture larger than the screen that covers all of it (a background shown a
    // little enlarged) is kept as the screen-sized picture it draws, for where it lies.
    struct Look {
        SDL_Color rgb{255, 255, 255, 255};
        int w = 0, h = 0;
        bool cover = false;
        Vec2 at0, at1;  // with `cover`: its corners on screen
        bool operator==(const Look& o) const {
            return rgb.r == o.rgb.r && rgb.g == o.rgb.g && rgb.b == o.rgb.b && w == o.w &&
                   h == o.h && cover == o.cover && at0 == o.at0 && at1 == o.at1;
        }
    };
    struct Baked {
        SDL_Texture* texture = nullptr;
        Look holds;
        uint64_t used = 0;  // the frame it was last drawn in
    };
    struct Asked {
        Look look;
        uint64_t since = 0, last = 0;  // asked every frame from `since` to `last`
    };
    struct Bakes {
        std::vector<Baked> made;
        std::vector<Asked> asked;
    };
    // `paint` draws the look into the new texture, the current target.
    SDL_Texture* bakedLook(Bakes& b, const Look& want, uint64_t settle,
                           const std::function<bool()>& paint, bool opaque);
    SDL_Texture* bake(Bakes& b, const Look& want, const std::function<bool()>& paint, bool opaque);
    bool paintTinted(SDL_Texture* tex, SDL_Color rgb);
    void pruneBaked();
    std::unordered_map<const Sprite*, Bakes> baked_;
    uint64_t frame_ = 0;
    long bakesMade_ = 0;
    double bakedPixels_ = 0;  // this frame's
    bool hidden_ = false;
    bool opaqueDraw_ = false;
    void record(SdlDrawCall::Kind kind, SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect* dst,
                int flip, const SDL_Vertex* v, int nv, const int* idx, int ni, double angle = 0);

    std::vector<SdlDrawCall>* recorder_ = nullptr;
    // Rows of one opaque colour, the last used last.
    struct FillBand {
        SDL_Texture* texture = nullptr;
        SDL_Color rgb{};
        int width = 0;
    };
    std::vector<FillBand> fillBands_;
    SDL_BlendMode lastBlend_ = SDL_BLENDMODE_BLEND;
    SDL_Color lastColor_{255, 255, 255, 255};
    std::vector<SDL_Vertex> vertexScratch_;
    std::vector<int> indexScratch_;
    std::vector<SDL_Vertex> pieceVertices_;
    std::vector<int> pieceIndices_;
};

// Triangles cut into pieces (each edge halved, four for one) until none spans more than `most`
// pixels or, with a texture of tw x th texels, `most` texels in either direction. The pieces
// map the picture exactly as the whole triangles do.
void cutTriangles(const SDL_Vertex* v, int nv, const int* idx, int ni, int tw, int th, float most,
                  std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices);

// Writes the picture's pixels in `format` (rows `pitch` bytes apart) where that is only a swap of
// red and blue (a picture as decoded, into a frame's or SDL's usual texture format); false, and
// nothing written, for other formats.
bool swapRedAndBlue(const SDL_Surface* from, Uint32 format, void* pixels, int pitch);

// The whole pixels the software renderer puts a copy to `dst` on: it drops the fraction of the
// corner and of each side, so 299.99997 rows are drawn as 299.
SDL_FRect landedRect(const SDL_FRect& dst);

// Where a copy of `texels` (w x h) to `dst` lands when it is drawn unscaled: when dst is within
// a pixel of that size, the same size on whole pixels (true); otherwise dst as it is (false).
bool snapToTexels(SDL_FRect& dst, int w, int h);

// 0..1 colour channel → 0..255.
inline Uint8 toByte(float c) {
    return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

}  // namespace quorvel
