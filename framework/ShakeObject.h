#pragma once
// Draws a child's eye to an object: now and then a burst of small random tilts. The pause
// between bursts counts down in physics steps; the tilts of a burst wait through the shared
// wait objects. The object keeps its last tilt between bursts.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace quorvel {

class ShakeObject : public Behaviour {
public:
    // Settings.
    float minCycleTime = 3;  // pause between bursts, seconds
    float maxCycleTime = 5;
    float minFrequency = 1;  // time between two tilts of a burst, seconds
    float maxFrequency = 1;
    int frequencyLoopCount = 5;  // tilts per burst
    float minRotation = -0.03f;  // the tilt value r: a turn of 2·atan(r) about z
    float maxRotation = 0.03f;
    // State.
    Quat rotation = Quat::identity();  // the rotation written at each tilt
    float currentCycleTime = 0;
    bool isBurstRunning = false;
    bool isEnable = false;
    RoutineHandle playingBurst;

    // Uniform in the closed range between a and b (either order).
    static float randomRange(float a, float b);
    // The turn, in degrees, of the quaternion (0, 0, z, w) once normalised.
    static float tiltDegrees(float z, float w);

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void shake();
    Routine burst();
    float rotationW_ = 1;  // the w of `rotation`; a tilt only changes z
};

}  // namespace quorvel
