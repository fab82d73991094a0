#pragma once

#include "engine/core/Math.h"

namespace quorvel {

class Camera;

// A component that gathers the LayerDrawables below it and draws them in a space of its own
// (the UI canvas is one). A drawable belongs to the outermost layer above it; a layer whose
// component is disabled hides what it gathers.
class DrawLayer {
public:
    virtual ~DrawLayer() = default;
    // Layers draw in this order, lowest first.
    virtual int layerSortingOrder() const = 0;
    // The camera that draws the layer after its world drawables, or null for an overlay over
    // everything, in screen pixels from the lower left.
    virtual Camera* layerCamera() const = 0;
    // The layer's space → SDL screen pixels, for a layer with a camera.
    virtual Affine2 layerToScreen() const = 0;
};

}  // namespace quorvel
