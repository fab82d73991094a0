#pragma once
// A UI canvas: the root of a tree of RectTransforms. Overlay canvases lie on the screen itself
// (their units are screen pixels divided by the scale factor); camera canvases are placed in
// the world in front of their camera so that they cover its view exactly.

#include "engine/core/Math.h"
#include "engine/render/DrawLayer.h"
#include "engine/scene/Behaviour.h"

namespace quorvel {

class Camera;
class RectTransform;

class Canvas : public Behaviour, public DrawLayer {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera;
    float planeDistance = 10;
    int sortingOrder = 0;

    // Canvas units per screen pixel's inverse: screen pixels per canvas unit.
    float scaleFactor() const;
    // Sizes and places the root rectangle for the current screen and camera.
    void layout();
    // Canvas-space (the root's parent space, i.e. world or overlay space) → SDL screen pixels.
    Affine2 spaceToScreen() const;
    // The camera that draws a camera canvas (the main camera when none is set).
    Camera* drawingCamera() const;
    RectTransform* rect() const;

    int layerSortingOrder() const override { return sortingOrder; }
    Camera* layerCamera() const override {
        return renderMode == RenderMode::ScreenSpaceCamera ? drawingCamera() : nullptr;
    }
    Affine2 layerToScreen() const override { return spaceToScreen(); }

    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;
    static Canvas* of(const GameObject& go);  // the canvas a UI object belongs to
    static void layoutAll();
};

}  // namespace quorvel
