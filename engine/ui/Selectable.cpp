/*
 * Gives a control its held look and takes it away again. pressLook() saves colour and scale before
 * changing them, and releaseLook() puts them back, on release or on disable, whichever comes
 * first.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace quorvel {

bool Selectable::isInteractable() const {
    if (!interactable) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        auto* g = o->getComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

Graphic* Selectable::graphic() const {
    if (targetGraphic) return targetGraphic.get();
    return gameObject().getComponent<Graphic>();
}

void Selectable::pressLook() {
    // A second press must not save the already darkened colour as the one to restore.
    if (pressed_) return;
    Graphic* g = graphic();
    if (!g) return;
    pressed_ = true;
    // Remembered so that the release restores this same graphic, even if targetGraphic is changed
    // while held.
    pressedGraphic_ = Handle<Graphic>(g);
    savedColor_ = g->color;
    savedScale_ = g->transform().localScale();
    g->color = {savedColor_.r * kPressedTint, savedColor_.g * kPressedTint,
                savedColor_.b * kPressedTint, savedColor_.a};
    g->transform().setLocalScale(
        {savedScale_.x * kPressedScale, savedScale_.y * kPressedScale, savedScale_.z});
}

void Selectable::releaseLook() {
    if (!pressed_) return;
    pressed_ = false;
    if (Graphic* g = pressedGraphic_.get()) {
        g->color = savedColor_;
        g->transform().setLocalScale(savedScale_);
    }
    pressedGraphic_.reset();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (isInteractable()) pressLook();
}

// Does not ask isInteractable(): a control switched off while held still has to lose its pressed
// look.
void Selectable::OnPointerUp(PointerEventData&) {
    releaseLook();
}

void Selectable::OnDisable() {
    // A control hidden while held must not keep its pressed look.
    releaseLook();
}

}  // namespace quorvel
