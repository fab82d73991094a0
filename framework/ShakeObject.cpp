/*
 * Counts down a random pause in physics steps, then runs a coroutine that writes a row of random
 * tilts to the transform. FixedUpdate starts the burst, and isBurstRunning holds the countdown
 * still until the burst ends. OnDisable stops the coroutine, and the next OnEnable draws a fresh
 * pause.
 */
#include "framework/ShakeObject.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/PelaAPI/WaitAPI.h"
#include "framework/UtilsScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace quorvel {

float ShakeObject::randomRange(float a, float b) {
    float lo = std::min(a, b), hi = std::max(a, b);
    if (lo == hi) return lo;
    // The distribution leaves out its upper bound, so the bound moves one float up to make hi
    // itself reachable.
    std::uniform_real_distribution<float> pick(
        lo, std::nextafter(hi, std::numeric_limits<float>::infinity()));
    return std::min(pick(UtilsScript::rng()), hi);
}

float ShakeObject::tiltDegrees(float z, float w) {
    if (std::abs(z) < 1e-12f && std::abs(w) < 1e-12f) return 0;
    // With z 0.03 and w 1 this gives about 3.44 degrees.
    return 2 * std::atan2(z, w) * kRad2Deg;
}

void ShakeObject::Awake() {
    rotationW_ = std::cos(rotation.degrees * kDeg2Rad * 0.5f);
}

void ShakeObject::OnEnable() {
    currentCycleTime = randomRange(minCycleTime, maxCycleTime);
    isEnable = true;
}

void ShakeObject::FixedUpdate() {
    if (!isEnable || isBurstRunning) return;
    if (currentCycleTime > 0) {
        currentCycleTime -= World::current()->fixedDeltaTime();
        return;
    }
    playingBurst = startCoroutine(burst(), "burst");
    // Drawn now, but counted down only after the burst.
    currentCycleTime = randomRange(minCycleTime, maxCycleTime);
}

void ShakeObject::OnDisable() {
    if (playingBurst) stopCoroutine(playingBurst);
    // A stopped burst never reaches its own reset.
    isBurstRunning = false;
    isEnable = false;
}

void ShakeObject::shake() {
    float r = randomRange(minRotation, maxRotation);
    rotation.degrees = tiltDegrees(r, rotationW_);
    transform().setRotation(rotation.degrees);
}

Routine ShakeObject::burst() {
    isBurstRunning = true;
    for (int i = 0; i < frequencyLoopCount; ++i) {
        shake();
        PelaAPI::WaitAPI::TimedWait pause =
            PelaAPI::WaitAPI::Seconds(randomRange(minFrequency, maxFrequency));
        co_await pause;
    }
    isBurstRunning = false;
    co_await NextFrame{};
}

}  // namespace quorvel
