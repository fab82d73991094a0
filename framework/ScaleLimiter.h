#pragma once
// Decides once, when created, whether its canvas scales with the screen's width or height, so
// that the canvas's reference area always fits: a screen wider than the reference scales with
// height, any other with width.

#include "engine/scene/Behaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace quorvel {

class ScaleLimiter : public Behaviour {
public:
    Handle<CanvasScaler> scaler;

protected:
    void Awake() override;
};

}  // namespace quorvel
