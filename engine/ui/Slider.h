#pragma once

#include "engine/ui/Binding.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <vector>

namespace quorvel {

class Registry;
class RectTransform;

// A horizontal slider: the value follows the pointer's x across the slider's rectangle.
class Slider : public Selectable {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    // On: the knob's centre stops half a knob short of each end, so the knob stays on the
    // slider and a touch anywhere on it at an end is that end (volume sliders: 0 and 100 %).
    bool knobInside = false;
    Handle<RectTransform> fillRect;              // stretched from the left to the value
    Handle<RectTransform> handleRect;            // placed at the value
    BindingList<ArgKind::Float> onValueChanged;  // bindings without argument get the value
    std::vector<std::function<void(float)>> listeners;

    float value() const { return value_; }
    void setValue(float v);  // clamps (and rounds); notifies when it changes
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    // Sets the value from a screen point (pixels from the bottom left).
    void setValueFromScreen(Vec2 screenPosition);

    void Awake() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    friend void registerUiTypes(Registry& r);
    float clampValue(float v) const;
    // With knobInside, half the knob's width as a part of the slider's; else 0.
    float travelInset() const;
    void updateVisuals();
    float value_ = 0;
};

}  // namespace quorvel
