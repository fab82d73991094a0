/*
 * Uses ShakeObject's static random draw and angle formula but keeps its own state. Awake fixes the
 * w part and OnEnable finds the rectangle; shake needs both.
 */
#include "framework/ShakeUI.h"

#include "engine/scene/RectTransform.h"
#include "framework/ShakeObject.h"

#include <cmath>

namespace quorvel {

void ShakeUI::Awake() {
    rotationW_ = std::cos(rotation.degrees * kDeg2Rad * 0.5f);
}

void ShakeUI::OnEnable() {
    currentCycleTime = ShakeObject::randomRange(minCycleTime, maxCycleTime);
    // The cast gives null on an object with a plain transform, and shake then leaves that object
    // alone.
    thisRect = Handle<RectTransform>(dynamic_cast<RectTransform*>(&transform()));
    isEnable = true;
}

void ShakeUI::OnDisable() {
    if (playingBurst) stopCoroutine(playingBurst);
    isBurstRunning = false;
    isEnable = false;
}

void ShakeUI::shake() {
    RectTransform* rt = thisRect.get();
    if (!rt) return;
    float r = ShakeObject::randomRange(minRotation, maxRotation);
    rotation.degrees = ShakeObject::tiltDegrees(r, rotationW_);
    rt->setRotation(rotation.degrees);
}

}  // namespace quorvel
