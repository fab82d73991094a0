/*
 * Describes the hair scripts to the reflection registry by pairing a text name with each listed
 * enum value, field and method. One function does it in a single pass: enums first, then the
 * hairstyle, zone and hair piece components, the two accessory components, and last the popups,
 * with their shared base ahead of the types that name it. It keeps no state of its own; everything
 * goes into the registry passed in.
 */
#include "hair/HairTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "hair/AccHairPinScript.h"
#include "hair/AccHeadbandScript.h"
#include "hair/BaseKitPopupScript.h"
#include "hair/ColorScript.h"
#include "hair/HairMainScript.h"
#include "hair/HairManagerScript.h"
#include "hair/HairPinScript.h"
#include "hair/HairScript.h"
#include "hair/HeadbandScript.h"
#include "hair/SelHairPinScript.h"

namespace quorvel {

void registerHairTypes(Registry& r) {
    // The numbers are written out here, not taken from the enumerators, so reordering an enum in
    // its header means editing its list too. The class prefix keeps this HAIRSTATE apart from the
    // one in HairManagerScript, where NORMAL is 0 instead of 1.
    r.enumType<HairMainScript::HAIRSTATE>("HairMainScript.HAIRSTATE",
                                          {{"READY", 0}, {"NORMAL", 1}});
    r.enumType<HairManagerScript::HAIRKIND>("HairManagerScript.HAIRKIND",
                                            {{"FRONT", 0}, {"MIDDLE", 1}, {"BACK", 2}});
    r.enumType<HairManagerScript::HAIRDIRECT>("HairManagerScript.HAIRDIRECT",
                                              {{"LEFT", 0}, {"RIGHT", 1}, {"CENTER", 2}});
    r.enumType<HairManagerScript::HAIRSTATE>(
        "HairManagerScript.HAIRSTATE",
        {{"NORMAL", 0}, {"STRAIGHT", 1}, {"WAVE1", 2}, {"WAVE2", 3}});

    // Each string is independent of the C++ member beside it: renaming a member breaks the build
    // until the pointer is changed, but the string can drift unnoticed. "HairPostions" is spelled
    // as the member is.
    r.type<HairMainScript>("HairMainScript")
        .field("ReadyObject", &HairMainScript::ReadyObject)
        .field("hairState", &HairMainScript::hairState)
        .field("styleNum", &HairMainScript::styleNum)
        .field("styleName", &HairMainScript::styleName)
        .field("HairObjects", &HairMainScript::HairObjects)
        .field("HairPostions", &HairMainScript::HairPostions)
        .field("Headbands", &HairMainScript::Headbands)
        .field("HairPins", &HairMainScript::HairPins)
        .field("AccessoryObject", &HairMainScript::AccessoryObject)
        .method("changeHairState", &HairMainScript::changeHairState)
        .method("posOnOff", &HairMainScript::posOnOff)
        .method("changeMat", &HairMainScript::changeMat);
    r.type<HairManagerScript>("HairManagerScript")
        .field("HairKind", &HairManagerScript::HairKind)
        .field("HairDirect", &HairManagerScript::HairDirect)
        .field("HairGrade", &HairManagerScript::HairGrade)
        .field("HairState", &HairManagerScript::HairState)
        .field("HairMainIdx", &HairManagerScript::HairMainIdx)
        .field("HairObjects", &HairManagerScript::HairObjects)
        .field("movePositions", &HairManagerScript::movePositions)
        .method("hairInit", &HairManagerScript::hairInit)
        .method("changeHair", &HairManagerScript::changeHair)
        .method("changeMat", &HairManagerScript::changeMat)
        .method("selectGrade", &HairManagerScript::selectGrade);
    // Only the two indices and the two durations are fields here. The selection flag, pulse
    // progress, colours and handles are left out, so a new member stays unknown to the registry
    // until it is added to this list.
    r.type<HairScript>("HairScript")
        .field("HairIdx", &HairScript::HairIdx)
        .field("ColorIdx", &HairScript::ColorIdx)
        .field("maxDelayTime", &HairScript::maxDelayTime)
        .field("fadeTime", &HairScript::fadeTime)
        .method("Init", &HairScript::Init)
        .method("selectHair", &HairScript::selectHair)
        .method("unSelectHair", &HairScript::unSelectHair)
        .method("runAnimation", &HairScript::runAnimation)
        .method("changeMat", &HairScript::changeMat);

    r.type<AccHairPinScript>("AccHairPinScript")
        .field("idx", &AccHairPinScript::idx)
        .field("Type", &AccHairPinScript::Type);
    r.type<AccHeadbandScript>("AccHeadbandScript").field("idx", &AccHeadbandScript::idx);

    // Popups run after the salon controller that opens them.
    r.type<BaseKitPopupScript>("BaseKitPopupScript")
        .field("Items", &BaseKitPopupScript::Items)
        .field("DoneItem", &BaseKitPopupScript::DoneItem)
        .method("playAni", &BaseKitPopupScript::playAni)
        .method("AniEnd", &BaseKitPopupScript::AniEnd)
        .method("selectItem", &BaseKitPopupScript::selectItem)
        .executionOrder(10);
    // This and the three popups below name BaseKitPopupScript as their base and list only what
    // they add; Items, DoneItem and the shared methods are registered once, above.
    r.type<ColorScript>("ColorScript")
        .base<BaseKitPopupScript>()
        .field("ImageDyeComb", &ColorScript::ImageDyeComb)
        .method("Init", &ColorScript::Init)
        .method("renewColor", &ColorScript::renewColor)
        .method("onRenewBtn", &ColorScript::onRenewBtn);
    // The selectItem override needs no entry: the base's entry points to a virtual method, so a
    // call through it on a HeadbandScript runs the override.
    r.type<HeadbandScript>("HeadbandScript")
        .base<BaseKitPopupScript>()
        .field("curHeadbandObject", &HeadbandScript::curHeadbandObject)
        .method("wearHeadband", &HeadbandScript::wearHeadband);
    r.type<HairPinScript>("HairPinScript")
        .base<BaseKitPopupScript>()
        .field("curHairPinObject", &HairPinScript::curHairPinObject)
        .field("SelHairPinObject", &HairPinScript::SelHairPinObject)
        .method("wearHairpin", &HairPinScript::wearHairpin);
    // selectItem follows hairPinObject to the HairPinScript; while it is empty, choices 0 to 2
    // change no pin.
    r.type<SelHairPinScript>("SelHairPinScript")
        .base<BaseKitPopupScript>()
        .field("hairPinObject", &SelHairPinScript::hairPinObject)
        .method("Init", &SelHairPinScript::Init);
}

}  // namespace quorvel
