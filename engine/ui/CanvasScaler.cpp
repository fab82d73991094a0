#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

float CanvasScaler::computeScale(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    // Blend in log space so that doubling one side and halving the other cancel out.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::pow(2.0f, lerp(lw, lh, m));
}

}  // namespace quorvel
