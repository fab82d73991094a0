#pragma once
// The wobble settings for a UI rectangle. On activation it draws its first pause and finds its
// rectangle, but nothing starts its bursts, so it keeps still.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"

namespace quorvel {

class ShakeUI : public Behaviour {
public:
    // Settings, as ShakeObject's.
    float minCycleTime = 3;
    float maxCycleTime = 5;
    float minFrequency = 1;
    float maxFrequency = 1;
    int frequencyLoopCount = 5;
    float minRotation = -0.03f;
    float maxRotation = 0.03f;
    // State.
    Handle<RectTransform> thisRect;
    Quat rotation = Quat::identity();
    float currentCycleTime = 0;
    bool isBurstRunning = false;
    bool isEnable = false;
    RoutineHandle playingBurst;

    // One tilt of the rectangle, as ShakeObject tilts its object.
    void shake();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float rotationW_ = 1;
};

}  // namespace quorvel
