#pragma once
// How a canvas's units follow the screen: constant, or scaled from a reference resolution.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace quorvel {

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 1920};
    float matchWidthOrHeight = 0;  // 0 width, 1 height
    float referencePixelsPerUnit = 100;
    float scaleFactor = 1;  // for ConstantPixelSize

    float computeScale(Vec2 screen) const;
};

}  // namespace quorvel
