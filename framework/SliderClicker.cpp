/*
 * Passes the press event unchanged to the slider's OnDrag, and does nothing when no slider is set.
 */
#include "framework/SliderClicker.h"
#include "engine/ui/Slider.h"

namespace quorvel {

void SliderClicker::OnPointerDown(PointerEventData& eventData) {
    if (quorvel::Slider* s = Slider.get()) s->OnDrag(eventData);
}

}  // namespace quorvel
