#pragma once
// Makes a slider jump to the touched point at once: a press on this object goes to the
// slider's drag handling.

#include "engine/scene/Behaviour.h"
#include "engine/ui/Slider.h"

namespace quorvel {

class SliderClicker : public Behaviour {
public:
    Handle<quorvel::Slider> Slider;

    bool handlesPointer() const override { return true; }
    void OnPointerDown(PointerEventData& eventData) override;
};

}  // namespace quorvel
