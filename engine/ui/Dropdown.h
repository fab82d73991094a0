#pragma once

#include "engine/resources/Sprite.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <string>
#include <vector>

namespace quorvel {

class Registry;
class Text;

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
    void clearOptions();
    void addOptions(const std::vector<std::string>& more);
    void refreshShownValue();
    bool isExpanded() const { return expanded_; }
    void show();
    void hide();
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
