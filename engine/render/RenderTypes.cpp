/*
 * Ties the names used in data files to member pointers of the camera and renderer classes, so a
 * Registry can reach their fields by text. A renamed string no longer matches data that uses the
 * old one.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

namespace quorvel {

void registerRenderTypes(Registry& r) {
    r.type<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth);
    r.type<Renderer>("Renderer")
        .field("sortingOrder", &Renderer::sortingOrder)
        .field("material", &Renderer::material);
    // Sorting order and material come through the Renderer base, so they are not listed again.
    r.type<SpriteRenderer>("SpriteRenderer")
        .base<Renderer>()
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
}

}  // namespace quorvel
