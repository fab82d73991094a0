/*
 * Registers the screen-fitting, shaking, toast and language components under the names data files
 * use. Only settings and callable methods are listed; values that a component works out for itself
 * while running are left out.
 */
#include "framework/ScreenFitTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/Slider.h"
#include "framework/CameraSizeUpdater.h"
#include "framework/CoverScreen.h"
#include "framework/LocaleDropdown.h"
#include "framework/ScaleLimiter.h"
#include "framework/ShakeObject.h"
#include "framework/ShakeUI.h"
#include "framework/SliderClicker.h"
#include "framework/ToastScript.h"

namespace quorvel {

void registerScreenFitTypes(Registry& r) {
    // A process-wide service: it wakes with the others, before the scene managers.
    r.type<ToastScript>("ToastScript").executionOrder(-100);
    r.type<ShakeObject>("ShakeObject")
        .field("minCycleTime", &ShakeObject::minCycleTime)
        .field("maxCycleTime", &ShakeObject::maxCycleTime)
        .field("minFrequency", &ShakeObject::minFrequency)
        .field("maxFrequency", &ShakeObject::maxFrequency)
        .field("frequencyLoopCount", &ShakeObject::frequencyLoopCount)
        .field("minRotation", &ShakeObject::minRotation)
        .field("maxRotation", &ShakeObject::maxRotation)
        .field("rotation", &ShakeObject::rotation);
    // Repeats ShakeObject's field names one for one, bound to ShakeUI's own members. No base is
    // declared between the two, so a setting added to one list does not appear in the other.
    r.type<ShakeUI>("ShakeUI")
        .field("minCycleTime", &ShakeUI::minCycleTime)
        .field("maxCycleTime", &ShakeUI::maxCycleTime)
        .field("minFrequency", &ShakeUI::minFrequency)
        .field("maxFrequency", &ShakeUI::maxFrequency)
        .field("frequencyLoopCount", &ShakeUI::frequencyLoopCount)
        .field("minRotation", &ShakeUI::minRotation)
        .field("maxRotation", &ShakeUI::maxRotation)
        .field("rotation", &ShakeUI::rotation);
    // No fields: its Awake looks up the scaler on its own object, so data has nothing to supply.
    r.type<ScaleLimiter>("ScaleLimiter");
    // Likewise without fields, since it reads the main camera and its own sprite renderer.
    r.type<CoverScreen>("CoverScreen");
    r.type<SliderClicker>("SliderClicker").field("Slider", &SliderClicker::Slider);
    // These numbers repeat the explicit values in the enum's declaration and have to stay equal to
    // them.
    r.enumType<CameraSizeUpdater::BaseType>("BaseType", {{"Both", 0}, {"Width", 1}, {"Height", 2}});
    // _currentAspect is not listed because it records the shape last computed for. Code that
    // changes these fields while running can call OnValidate to have the size recomputed even
    // though the screen kept its shape.
    r.type<CameraSizeUpdater>("CameraSizeUpdater")
        .field("_camera", &CameraSizeUpdater::_camera)
        .field("_baseType", &CameraSizeUpdater::_baseType)
        .field("_baseWidth", &CameraSizeUpdater::_baseWidth)
        .field("_baseHeight", &CameraSizeUpdater::_baseHeight)
        .field("_pixelPerUnit", &CameraSizeUpdater::_pixelPerUnit)
        .field("_isAlwaysUpdate", &CameraSizeUpdater::_isAlwaysUpdate)
        .method("UpdateOrthographicSize", &CameraSizeUpdater::UpdateOrthographicSize)
        .method("OnValidate", &CameraSizeUpdater::OnValidate);
    // textLabel and ClickDropdown have no effect in the component, but keeping their names
    // registered lets data that refers to them still resolve.
    r.type<LocaleDropdown>("LocaleDropdown")
        .field("dropdown", &LocaleDropdown::dropdown)
        .field("textLabel", &LocaleDropdown::textLabel)
        .method("LocaleSelected", &LocaleDropdown::LocaleSelected)
        .method("ClickDropdown", &LocaleDropdown::ClickDropdown);
}

}  // namespace quorvel
