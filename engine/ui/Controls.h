#pragma once
// Buttons, sliders and drop-down lists. They take their pointer events from the UI event
// system (engine/ui/EventSystem.h) and call their bindings, then their code listeners.

#include "engine/ui/Binding.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

#include <functional>
#include <string>
#include <vector>

namespace quorvel {

class Registry;
class RectTransform;
class Text;

class Selectable : public Behaviour {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;  // tinted and pressed down while held (this object's when empty)

    // interactable, and no CanvasGroup above forbids interaction.
    bool IsInteractable() const;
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

class Button : public Selectable, public PointerClickHandler {
public:
    std::vector<MethodBinding> onClick;
    std::vector<std::function<void()>> listeners;  // added from code
    void click();  // what a tap does: the bindings in order, then the listeners (interactable only)

    void OnPointerClick(PointerEventData& eventData) override;
};

// A horizontal slider: the value follows the pointer's x across the slider's rectangle.
class Slider : public Selectable {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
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
    void updateVisuals();
    float value_ = 0;
};

// Shows its chosen option in captionText; a tap opens a list of all options below it (drawn
// above the rest of its canvas); picking a row chooses it, a tap anywhere else closes the list.
class Dropdown : public Selectable, public PointerClickHandler {
public:
    std::vector<std::string> options;
    Handle<Text> captionText;                  // shows the chosen option
    BindingList<ArgKind::Int> onValueChanged;  // bindings without argument get the value
    std::vector<std::function<void(int)>> listeners;
    // The look of the list; a row is itemHeight canvas units high (0: as high as the caption).
    SpritePtr listSprite, itemSprite;
    Color listColor = Color::white();
    Color itemColor{0.95f, 0.95f, 0.95f, 1};
    Color itemTextColor{0.2f, 0.2f, 0.25f, 1};
    float itemHeight = 0;

    int value() const { return value_; }
    void setValue(int v);  // notifies when it changes
    void setValueWithoutNotify(int v);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& more);
    void RefreshShownValue();
    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide();
    // The list's root object while it is shown (its rows are its children, in option order).
    GameObject* list() const { return list_.get(); }

    void Awake() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    friend void registerUiTypes(Registry& r);
    int clampValue(int v) const;
    void choose(int index);
    int value_ = 0;
    bool expanded_ = false;
    Handle<GameObject> list_, blocker_;
};

}  // namespace quorvel
