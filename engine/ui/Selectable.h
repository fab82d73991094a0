#pragma once
// The base of the UI controls: taps pass when interactable, and a held control looks pressed.
// The controls take their pointer events from the UI event system (engine/ui/EventSystem.h).

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace quorvel {

class Selectable : public Behaviour {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;  // tinted and pressed down while held (this object's when empty)

    // interactable, and no CanvasGroup above forbids interaction.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    // The graphic that shows the pressed look.
    Graphic* graphic() const;

    bool handlesPointer() const override { return true; }
    // While held: colour × kPressedTint, scale × kPressedScale; restored on release.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override;

    static constexpr float kPressedTint = 0.8f;
    static constexpr float kPressedScale = 0.94f;

protected:
    void pressLook();
    void releaseLook();

private:
    bool pressed_ = false;
    Handle<Graphic> pressedGraphic_;
    Color savedColor_;
    Vec3 savedScale_{1, 1, 1};
};

}  // namespace quorvel
