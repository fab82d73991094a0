/*
 * Describes the salon's enums and components to the registry: the scene manager, the draggable
 * tools, the kit tables and the spot the washing tools work on. Each entry pairs a string with a
 * C++ type, and the chained calls add the fields and methods that can be reached by that string.
 * The enums come first, then the components, and the props are handed on to registerPropTypes. A
 * member that is missing from a chain stays usable from C++ but has no name in the registry.
 */
#include "salon/SalonTypes.h"

#include "character/EquipVisualComponent.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/BaseManagerScript.h"
#include "hair/ColorScript.h"
#include "salon/DragDrop.h"
#include "salon/KitScript.h"
#include "salon/KitTableScript.h"
#include "salon/MainGameScript.h"
#include "salon/PropTypes.h"
#include "salon/ShampooPosScript.h"

namespace quorvel {

// The strings and enum numbers are written by hand, so a change to a registered name or value in a
// class header has to be repeated here.
void registerSalonTypes(Registry& r) {
    using M = MainGameScript;
    // The numbers repeat those of the enum in MainGameScript.h and must stay equal to them.
    r.enumType<M::GAMEGROUP>("GAMEGROUP", {{"STEP1", 0}, {"STEP2", 1}, {"STEP3", 2}, {"STEP4", 3}});
    // The first three steps also serve as indexes: ShampooPosScript passes gameState - 1 to
    // checkKit1success, so SHAMPOO (1) reports 0, SHOWER (2) reports 1 and DRYER (3) reports 2.
    // Inserting a state before them would shift those results. STRAIGHTERNER is spelled as in the
    // enum, and the two should change together.
    r.enumType<M::GAMESTATE>("GAMESTATE", {{"NONE", 0},
                                           {"SHAMPOO", 1},
                                           {"SHOWER", 2},
                                           {"DRYER", 3},
                                           {"SCISSORS", 4},
                                           {"HAIRGROWTHSOLUTION", 5},
                                           {"STRAIGHTERNER", 6},
                                           {"STYLING", 7},
                                           {"DYEING", 8},
                                           {"DECO", 9}});
    // NONE also appears in GAMESTATE; the names are kept apart by the enum each list belongs to.
    r.enumType<M::MAINGAMESTATE>("MAINGAMESTATE", {{"NONE", 0}, {"STAY", 1}, {"RUNNING", 2}});

    // The salon's manager wakes before the popups and tools that look it up.
    r.type<M>("MainGameScript")
        .base<BaseManagerScript>()
        .field("ScissorsObject", &M::ScissorsObject)
        .field("styleObjects", &M::styleObjects)
        .field("isPopup", &M::isPopup)
        .field("pointerID", &M::pointerID)
        .field("chairObjects", &M::chairObjects)
        .field("BtnKitNext", &M::BtnKitNext)
        .field("BtnKitPrev", &M::BtnKitPrev)
        .field("ResultBtnObject", &M::ResultBtnObject)
        .field("popupStoreExit", &M::popupStoreExit)
        .field("kitPopups", &M::kitPopups)
        .field("readyKitObject", &M::readyKitObject)
        .field("KitObjects", &M::KitObjects)
        .field("checkObject", &M::checkObject)
        .field("ColorObject", &M::ColorObject)
        .field("DyeSample", &M::DyeSample)
        .field("pela", &M::pela)
        .field("TouchEffect", &M::TouchEffect)
        .field("EndingEffect", &M::EndingEffect)
        .field("crashPointEffect", &M::crashPointEffect)
        .field("resultButtons", &M::resultButtons)
        .field("BGObject", &M::BGObject)
        .field("EndingBGObject", &M::EndingBGObject)
        .field("PropsObject", &M::PropsObject)
        .field("ShakeEndTime", &M::ShakeEndTime)
        .method("OnOpeningEnd", &M::OnOpeningEnd)
        .method("OnKitNextButton", &M::OnKitNextButton)
        .method("OnKitPrevButton", &M::OnKitPrevButton)
        .method("btnEnding", &M::btnEnding)
        .method("onBackButton", &M::onBackButton)
        .method("OnHomeBtn", &M::OnHomeBtn)
        .method("OnCameraBtn", &M::OnCameraBtn)
        .method("callbackPopup", &M::callbackPopup)
        .method("kitPopupOpen", &M::kitPopupOpen)
        .method("startShake", &M::startShake)
        .method("stopShake", &M::stopShake)
        .method("checkKit1success", &M::checkKit1success)
        .method("initShampooPos", &M::initShampooPos)
        .method("showBtnNext", &M::showBtnNext)
        .method("curKitInitorg_pos", &M::curKitInitorg_pos)
        .method("kitInitorg_pos", &M::kitInitorg_pos)
        .method("changeMat", &M::changeMat)
        .method("cameraButtons", &M::cameraButtons)
        .executionOrder(-50);

    // Dragging and dropping have an id and an enable switch each, so a single component type can
    // serve as a tool, as a target or as both.
    r.type<DragDrop>("DragDrop")
        .field("DragId", &DragDrop::DragId)
        .field("DragEnable", &DragDrop::DragEnable)
        .field("DropId", &DragDrop::DropId)
        .field("DropEnable", &DragDrop::DropEnable)
        .field("TouchEnable", &DragDrop::TouchEnable)
        .field("ShowsHitMarker", &DragDrop::ShowsHitMarker)
        .field("crashObject", &DragDrop::crashObject)
        .method("initorg_pos", &DragDrop::initorg_pos)
        .method("gotoPlace", &DragDrop::gotoPlace)
        .method("directEnd", &DragDrop::directEnd);

    // Both methods are listed so that they can be called by name as well as from C++.
    r.type<KitTableScript>("KitTableScript")
        .field("kitObjects", &KitTableScript::kitObjects)
        .method("TableMoveEnd", &KitTableScript::TableMoveEnd)
        .method("initKit", &KitTableScript::initKit);

    // Data only: no method of this type can be called by name.
    r.type<KitScript>("KitScript")
        .field("bCheck", &KitScript::bCheck)
        .field("mObject", &KitScript::mObject)
        .field("KitGroupKind", &KitScript::KitGroupKind);

    // The order of paticleObjects matters, because createParticle uses its argument as the index:
    // addHP asks for entry 1 after the shampoo and entry 2 after the shower. HP and bSuccess are
    // not listed, since they are progress that init resets.
    r.type<ShampooPosScript>("ShampooPosScript")
        .field("bStart", &ShampooPosScript::bStart)
        .field("paticleObjects", &ShampooPosScript::paticleObjects)
        .method("addHP", &ShampooPosScript::addHP)
        .method("createParticle", &ShampooPosScript::createParticle)
        .method("destroyPaticle", &ShampooPosScript::destroyPaticle)
        .method("init", &ShampooPosScript::init);

    // The props keep their own list in PropTypes.cpp; without this call none of them would be
    // registered from here.
    registerPropTypes(r);
}

}  // namespace quorvel
