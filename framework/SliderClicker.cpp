#include "framework/SliderClicker.h"

namespace quorvel {

void SliderClicker::OnPointerDown(PointerEventData& eventData) {
    if (quorvel::Slider* s = Slider.get()) s->OnDrag(eventData);
}

}  // namespace quorvel
