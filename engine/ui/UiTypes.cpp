#include "engine/ui/UiTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace quorvel {

void registerUiTypes(Registry& r) {
    r.type<Selectable>("Selectable")
        .field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic);
    r.type<Button>("Button")
        .base<Selectable>()
        .field("onClick", &Button::onClick)
        .method("click", &Button::click);
    r.type<Slider>("Slider")
        .base<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value_)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("setValue", &Slider::setValue)
        .method("setValueWithoutNotify", &Slider::setValueWithoutNotify);
    r.type<Dropdown>("Dropdown")
        .base<Selectable>()
        .field("options", &Dropdown::options)
        .field("value", &Dropdown::value_)
        .field("captionText", &Dropdown::captionText)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .field("listSprite", &Dropdown::listSprite)
        .field("itemSprite", &Dropdown::itemSprite)
        .field("listColor", &Dropdown::listColor)
        .field("itemColor", &Dropdown::itemColor)
        .field("itemTextColor", &Dropdown::itemTextColor)
        .field("itemHeight", &Dropdown::itemHeight)
        .method("setValue", &Dropdown::setValue)
        .method("setValueWithoutNotify", &Dropdown::setValueWithoutNotify)
        .method("Show", &Dropdown::Show)
        .method("Hide", &Dropdown::Hide)
        .method("RefreshShownValue", &Dropdown::RefreshShownValue)
        .method("ClearOptions", &Dropdown::ClearOptions);
}

}  // namespace quorvel
