/*
 * Keeps a number within a range and shows it by moving the horizontal anchors of a fill and a
 * knob. Presses and drags turn screen pixels into a fraction of the slider's width and then go
 * through setValue. That method stores the limited value and moves the visuals before it notifies,
 * so bindings and listeners see the new state.
 */
#include "engine/ui/Slider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

float Slider::clampValue(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// A reversed range works too: from 10 to 0, the value 2.5 gives (2.5 - 10) / (0 - 10) = 0.75.
float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    float old = value_;
    setValueWithoutNotify(v);
    if (value_ == old) return;
    // Bindings and listeners get this copy, so a nested setValue doesn't change what the later
    // ones receive. The list is copied too, since a listener may add or remove entries while it
    // runs.
    float now = value_;
    onValueChanged.invoke(MethodArg::of(now));
    std::vector<std::function<void(float)>> calls = listeners;
    for (auto& f : calls)
        if (f) f(now);
}

// A 40 wide knob on a 400 wide slider gives 20 / 400 = 0.05, so its centre travels from 0.05 to
// 0.95. The result stays below 0.5, which keeps the divisor in setValueFromScreen above zero.
float Slider::travelInset() const {
    auto* rt = dynamic_cast<const RectTransform*>(&transform());
    const RectTransform* knob = handleRect.get();
    if (!knobInside || !rt || !knob || knob->anchorMin.x != knob->anchorMax.x) return 0;
    float width = rt->rectSize().x, half = knob->sizeDelta.x * 0.5f;
    return width > 0 && half > 0 && 2 * half < width ? half / width : 0;
}

void Slider::updateVisuals() {
    const float inset = travelInset();
    float n = inset + normalizedValue() * (1 - 2 * inset);
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = n;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = n;
        handle->anchorMax.x = n;
    }
}

void Slider::setValueFromScreen(Vec2 screen) {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    Canvas* canvas = Canvas::of(gameObject());
    World* e = World::current();
    if (!rt || !canvas || !e) return;
    // The pointer's y counts from the bottom, while spaceToScreen works from the top.
    Vec2 sdl{screen.x, e->input().screenSize.y - screen.y};
    Vec2 onCanvas = canvas->spaceToScreen().inverse().apply(sdl);
    Vec2 local = rt->worldToLocal().apply(onCanvas);
    Vec2 size = rt->rectSize();
    if (size.x <= 0) return;
    const float inset = travelInset();
    float across = (local.x - rt->rectMin().x) / size.x;
    float t = std::clamp((across - inset) / (1 - 2 * inset), 0.0f, 1.0f);
    setValue(lerp(minValue, maxValue, t));
}

void Slider::Awake() {
    // The fields may have been read in any order: settle the value inside the range now.
    setValueWithoutNotify(value_);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!isInteractable()) return;
    // The knob follows the finger from its first move.
    eventData.useDragThreshold = false;
    setValueFromScreen(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!isInteractable()) return;
    setValueFromScreen(eventData.position);
}

}  // namespace quorvel
