/*
 * Registers the salon tools under text names, so that their settings and callable methods can be
 * reached by name. Settings shared by the tools are listed once on BaseObjectScript; each concrete
 * tool names it as base and adds just the fields of its own.
 */
#include "tools/ToolTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "tools/BaseObjectScript.h"
#include "tools/DryerScript.h"
#include "tools/DyeCombScript.h"
#include "tools/DyeScript.h"
#include "tools/GrowthScript.h"
#include "tools/KitHairPinScript.h"
#include "tools/KitHeadbandScript.h"
#include "tools/ScissorsScript.h"
#include "tools/ShampooScript.h"
#include "tools/ShowerScript.h"
#include "tools/StraightScript.h"
#include "tools/WaveScript.h"

namespace quorvel {

void registerToolTypes(Registry& r) {
    // State set while running, such as bms, mainCanvas and curGrade, is left out. showEffect is
    // virtual, so a call through this pointer runs the tool's own version.
    r.type<BaseObjectScript>("BaseObjectScript")
        .field("ObjectName", &BaseObjectScript::ObjectName)
        .field("imgObject", &BaseObjectScript::imgObject)
        .field("CrashObject", &BaseObjectScript::CrashObject)
        .field("EffectList", &BaseObjectScript::EffectList)
        .field("EffectTemplates", &BaseObjectScript::EffectTemplates)
        .field("PixelsPerUnit", &BaseObjectScript::PixelsPerUnit)
        .field("OpensPopup", &BaseObjectScript::OpensPopup)
        .field("TapClosesPopups", &BaseObjectScript::TapClosesPopups)
        .field("TapSound", &BaseObjectScript::TapSound)
        .field("LoopSound", &BaseObjectScript::LoopSound)
        .field("WaitsFor", &BaseObjectScript::WaitsFor)
        .method("setActionInfo", &BaseObjectScript::setActionInfo)
        .method("showEffect", &BaseObjectScript::showEffect)
        .method("AniEnd", &BaseObjectScript::AniEnd);
    r.type<ShampooScript>("ShampooScript").base<BaseObjectScript>();
    r.type<ShowerScript>("ShowerScript").base<BaseObjectScript>();
    r.type<DryerScript>("DryerScript").base<BaseObjectScript>();
    r.type<ScissorsScript>("ScissorsScript").base<BaseObjectScript>();
    r.type<GrowthScript>("GrowthScript").base<BaseObjectScript>();
    // IronScript is abstract and not registered, so both irons name BaseObjectScript as base and
    // each lists the centerPos it inherits from IronScript.
    r.type<StraightScript>("StraightScript")
        .base<BaseObjectScript>()
        .field("centerPos", &StraightScript::centerPos);
    r.type<WaveScript>("WaveScript")
        .base<BaseObjectScript>()
        .field("centerPos", &WaveScript::centerPos);
    r.type<DyeScript>("DyeScript").base<BaseObjectScript>();
    // Either handle may stay unset: without imgDye the comb changes no colour, and without
    // centerPos it shifts left by half its own width.
    r.type<DyeCombScript>("DyeCombScript")
        .base<BaseObjectScript>()
        .field("imgDye", &DyeCombScript::imgDye)
        .field("centerPos", &DyeCombScript::centerPos);
    r.type<KitHairPinScript>("KitHairPinScript").base<BaseObjectScript>();
    r.type<KitHeadbandScript>("KitHeadbandScript").base<BaseObjectScript>();
}

}  // namespace quorvel
