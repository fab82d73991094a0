/*
 * Grows a popup's panel from fromScale to 1 whenever the component is enabled: OnEnable restarts a
 * coroutine that samples the static curve once per frame.
 */
#include "frontend/PopupPopScript.h"

#include "engine/scene/World.h"

#include <algorithm>

namespace quorvel {

float PopupPopScript::scaleAt(float t, float duration, float fromScale) {
    if (duration <= 0 || t >= duration) return 1;
    float u = std::clamp(t / duration, 0.0f, 1.0f);
    // Ease out with a small overshoot (about 6 %), ending exactly on 1.
    constexpr float s = 1.70158f;
    // With fromScale 0.6, u = 0 gives v = 0 and scale 0.6; u = 0.5 gives v near 1.09 and scale
    // near 1.035.
    float v = 1 + (s + 1) * (u - 1) * (u - 1) * (u - 1) + s * (u - 1) * (u - 1);
    return fromScale + (1 - fromScale) * v;
}

void PopupPopScript::OnEnable() {
    stopAllCoroutines();
    startCoroutine(pop(), "pop");
}

Routine PopupPopScript::pop() {
    float t = 0;
    while (true) {
        float k = scaleAt(t, duration, fromScale);
        if (Transform* tr = target.get()) tr->setLocalScale({k, k, 1});
        // Tested after the scale is set, so the last pass leaves exactly 1.
        if (t >= duration) break;
        co_await NextFrame{};
        t += World::current()->unscaledDeltaTime();
    }
}

}  // namespace quorvel
