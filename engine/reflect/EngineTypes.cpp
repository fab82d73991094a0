/*
 * Fills a registry with the engine's component types, the fields and methods that data may name,
 * and the enums those fields use. Each type goes in before any type that names it as a base,
 * because a base that is not registered yet throws. Inherited members are listed once, on the
 * base, and lookups reach them by walking up the base chain. The registry must not already hold
 * any of these names or C++ types, so this runs once per registry.
 */
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/Particles.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"

namespace quorvel {

void registerEngineTypes(Registry& r) {
    r.type<Transform>("Transform");
    r.type<RectTransform>("RectTransform").base<Transform>();
    r.type<Collider2D>("Collider2D")
        .field("isTrigger", &Collider2D::isTrigger)
        .field("offset", &Collider2D::offset);
    // Only size is listed here: isTrigger and offset are found through the Collider2D base, and
    // repeating them would make fieldNames() return them twice.
    r.type<BoxCollider2D>("BoxCollider2D").base<Collider2D>().field("size", &BoxCollider2D::size);
    r.type<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth);
    r.type<Renderer>("Renderer")
        .field("sortingOrder", &Renderer::sortingOrder)
        .field("material", &Renderer::material);
    r.type<SpriteRenderer>("SpriteRenderer")
        .base<Renderer>()
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
    r.type<Graphic>("Graphic")
        .field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget);
    r.type<Image>("Image")
        .base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("preserveAspect", &Image::preserveAspect)
        .method("SetNativeSize", &Image::SetNativeSize);
    // The numbers must equal the C++ enumerators, since the codec casts the stored int straight to
    // the enum. Data may give "ScreenSpaceCamera" or 1 for the same value, while 2 is rejected
    // because no entry has it.
    r.enumType<Canvas::RenderMode>("RenderMode",
                                   {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}});
    // The execution order also applies to types derived from Canvas, unless they set one of their
    // own. Types with no order anywhere in their base chain get 0.
    r.type<Canvas>("Canvas")
        .field("renderMode", &Canvas::renderMode)
        .field("worldCamera", &Canvas::worldCamera)
        .field("planeDistance", &Canvas::planeDistance)
        .field("sortingOrder", &Canvas::sortingOrder)
        .executionOrder(-1000);
    r.enumType<CanvasScaler::ScaleMode>("ScaleMode",
                                        {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    r.type<CanvasScaler>("CanvasScaler")
        .field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
        .field("scaleFactor", &CanvasScaler::scaleFactor);
    r.type<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    r.type<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop);
    r.type<Animator>("Animator")
        .field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .executionOrder(100);
    // These run after the list above, so their types may use any type above as a base. A name or
    // C++ type already registered above would throw here.
    registerUiTypes(r);
    registerSkeletonTypes(r);
    registerParticleTypes(r);
    registerRenderTypes(r);
}

}  // namespace quorvel
