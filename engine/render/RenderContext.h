#pragma once
// What a drawable sees while the frame is drawn: the current camera's world → screen mapping
// and a few drawing calls on top of SDL_Renderer / SDL_RenderGeometry. Screen coordinates
// here are SDL's: pixels from the top left of the game's screen.

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/resources/Sprite.h"

#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace quorvel {

class Camera;

struct RenderVertex {
    Vec2 position;  // SDL screen pixels
    Color color;
    Vec2 uv;  // as SDL takes them: (0, 0) is the top left of the texture, (1, 1) the bottom right
};

class RenderContext {
public:
    virtual ~RenderContext() = default;

    virtual SDL_Renderer* sdl() = 0;
    virtual Vec2 screenSize() const = 0;
    // The camera being drawn (null while overlays draw).
    virtual const Camera* camera() const = 0;
    // World → SDL screen pixels for the current camera (overlays: canvas → screen).
    virtual Affine2 worldToScreen() const = 0;
    // Seconds of game time, for animated materials.
    virtual float time() const = 0;

    // The texture of a sprite, made on first use and kept with the sprite (null when the
    // sprite has no pixels).
    virtual SDL_Texture* texture(const Sprite& sprite) = 0;
    // A picture quad given by its four corners in world space (lower left, lower right, upper
    // right, upper left) with texture coordinates uv0 (lower left) .. uv1 (upper right), where
    // (0, 0) is the lower left of the picture and (1, 1) its upper right; uv0.x > uv1.x mirrors.
    // A null texture fills the quad with the tint.
    virtual void drawQuad(SDL_Texture* tex, const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color tint,
                          Material::Mode mode) = 0;
    // A sprite's picture on such a quad. The SDL context draws it the cheapest way that looks
    // the same: a steady tint baked into a texture of its own, an opaque picture unblended.
    virtual void drawSprite(const Sprite& sprite, const Vec2 corners[4], Vec2 uv0, Vec2 uv1,
                            Color tint, Material::Mode mode) {
        if (SDL_Texture* tex = texture(sprite)) drawQuad(tex, corners, uv0, uv1, tint, mode);
    }
    // Triangles already in SDL screen pixels.
    virtual void drawGeometry(SDL_Texture* tex, const std::vector<RenderVertex>& vertices,
                              const std::vector<int>& indices, Material::Mode mode) = 0;
};

// Anything the cameras draw in the world: sprite renderers, skeletons, particles, trails.
// The render system finds every active, enabled Behaviour that is one.
class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    virtual int drawSortingOrder() const = 0;
    virtual void draw(RenderContext& ctx) = 0;
};

}  // namespace quorvel
