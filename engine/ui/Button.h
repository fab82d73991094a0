#pragma once
// A tap calls the bindings, then the code listeners.

#include "engine/ui/Binding.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <vector>

namespace quorvel {

class Button : public Selectable, public PointerClickHandler {
public:
    std::vector<MethodBinding> onClick;
    std::vector<std::function<void()>> listeners;  // added from code
    void click();  // what a tap does: the bindings in order, then the listeners (interactable only)

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace quorvel
