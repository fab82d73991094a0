#include "engine/ui/Button.h"

namespace quorvel {

void Button::click() {
    if (!isInteractable()) return;
    // Copies: a called method may change the lists.
    std::vector<MethodBinding> bindings = onClick;
    for (const MethodBinding& b : bindings)
        b.invoke();
    std::vector<std::function<void()>> calls = listeners;
    for (auto& f : calls)
        if (f) f();
}

void Button::OnPointerClick(PointerEventData&) {
    click();
}

}  // namespace quorvel
