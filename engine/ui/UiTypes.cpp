/*
 * Fills the reflection registry with the UI types, so that data files can name a type, its fields
 * and its callable methods by string. Each chained call ties one string to one C++ member. Enums
 * are entered ahead of the type whose field uses them, and base types ahead of the types derived
 * from them. The strings are what data is matched against, so renaming a C++ member is harmless
 * while renaming its string cuts off existing data.
 */
#include "engine/ui/UiTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace quorvel {

void registerUiTypes(Registry& r) {
    r.type<Graphic>("Graphic")
        .field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget);
    // Colour and raycast target come from the Graphic base and are not listed again. The method's
    // string starts with a capital although the C++ name does not; callers by name need the
    // string's spelling.
    r.type<Image>("Image")
        .base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("preserveAspect", &Image::preserveAspect)
        .method("SetNativeSize", &Image::setNativeSize);
    // The numbers are the stored form of the enum, so an existing entry keeps its number when new
    // ones are added.
    r.enumType<Canvas::RenderMode>("RenderMode",
                                   {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}});
    // The order of -1000 puts canvases well ahead of components left at the default, and ahead of
    // the -100 used for the toast service.
    r.type<Canvas>("Canvas")
        .field("renderMode", &Canvas::renderMode)
        .field("worldCamera", &Canvas::worldCamera)
        .field("planeDistance", &Canvas::planeDistance)
        .field("sortingOrder", &Canvas::sortingOrder)
        .executionOrder(-1000);
    r.enumType<CanvasScaler::ScaleMode>("ScaleMode",
                                        {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    // matchWidthOrHeight loaded from data is only a starting value where a ScaleLimiter sits on
    // the same object: its Awake replaces it with 0 or 1.
    r.type<CanvasScaler>("CanvasScaler")
        .field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
        .field("scaleFactor", &CanvasScaler::scaleFactor);
    // This interactable flag is separate from the one on Selectable; the two share a name but
    // belong to different types.
    r.type<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // Numbered row by row from the top left: row times 3 plus column, so MiddleRight is 1 * 3 + 2
    // = 5.
    r.enumType<TextAnchor>("TextAnchor", {{"UpperLeft", 0},
                                          {"UpperCenter", 1},
                                          {"UpperRight", 2},
                                          {"MiddleLeft", 3},
                                          {"MiddleCenter", 4},
                                          {"MiddleRight", 5},
                                          {"LowerLeft", 6},
                                          {"LowerCenter", 7},
                                          {"LowerRight", 8}});
    r.type<Text>("Text")
        .base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("bold", &Text::bold)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("outlineColor", &Text::outlineColor);
    // Base entry for Button, Slider and Dropdown, which add only their own members.
    r.type<Selectable>("Selectable")
        .field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic);
    r.type<Button>("Button")
        .base<Selectable>()
        .field("onClick", &Button::onClick)
        .method("click", &Button::click);
    // The field "value" is bound straight to the member value_, while the two methods are the
    // callable ways to change it, with and without notifying.
    r.type<Slider>("Slider")
        .base<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("knobInside", &Slider::knobInside)
        .field("value", &Slider::value_)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("setValue", &Slider::setValue)
        .method("setValueWithoutNotify", &Slider::setValueWithoutNotify);
    // As with Slider, "value" names the member value_ itself. Listeners added from code, as
    // LocaleDropdown does, go into a list that is not registered here; onValueChanged is the one
    // data can fill.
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
        .method("Show", &Dropdown::show)
        .method("Hide", &Dropdown::hide)
        .method("RefreshShownValue", &Dropdown::refreshShownValue)
        .method("ClearOptions", &Dropdown::clearOptions);
}

}  // namespace quorvel
