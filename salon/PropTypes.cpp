/*
 * Enters the scene's prop behaviours in the registry, tying each class to a string name and to the
 * fields and methods that can be reached by name. registerSalonTypes calls it as its last step, so
 * one call there covers the props too. The strings are separate from the C++ identifiers: renaming
 * a member in its class does not rename its entry here.
 */
#include "salon/PropTypes.h"

#include "engine/animation/Animator.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/BaseManagerScript.h"
#include "salon/DestroyOnExit.h"
#include "salon/EndingEffectScript.h"
#include "salon/GuideEffectScript.h"
#include "salon/MouseMoveScript.h"
#include "salon/ObjectScript.h"
#include "salon/SimpleObjectScript.h"
#include "salon/TestScript.h"
#include "salon/WashGuideScript.h"

namespace quorvel {

void registerPropTypes(Registry& r) {
    // A state machine behaviour goes through a static registration of its own and not through r,
    // so it has no field or method list here.
    StateMachineBehaviour::registerType<DestroyOnExit>("DestroyOnExit");

    // The list holds the settings of the guide. The running state (bTouch, bGuiding, StartTime,
    // bDelay, guideObject) is left out because startGuide, Update and destroyGuide manage it.
    r.type<ObjectScript>("ObjectScript")
        .field("ObjectName", &ObjectScript::ObjectName)
        .field("ObjectIdx", &ObjectScript::ObjectIdx)
        .field("AutoStartGuide", &ObjectScript::AutoStartGuide)
        .field("GuideKind", &ObjectScript::GuideKind)
        .field("GuideNum", &ObjectScript::GuideNum)
        .field("EndTime", &ObjectScript::EndTime)
        .field("MaxDelayTime", &ObjectScript::MaxDelayTime)
        .field("AniName", &ObjectScript::AniName)
        .field("guidePrefab", &ObjectScript::guidePrefab)
        .field("bms", &ObjectScript::bms)
        .method("startGuide", &ObjectScript::startGuide)
        .method("stopGuide", &ObjectScript::stopGuide)
        .method("destroyGuide", &ObjectScript::destroyGuide)
        .method("setTouch", &ObjectScript::setTouch)
        .method("setActionInfo", &ObjectScript::setActionInfo)
        .method("nextGuide", &ObjectScript::nextGuide);
    // StartEffect is not listed; ObjectScript calls it directly with its kind and number.
    r.type<GuideEffectScript>("GuideEffectScript")
        .field("skeletonGraphic", &GuideEffectScript::skeletonGraphic)
        .method("DestroyEffect", &GuideEffectScript::DestroyEffect);
    r.type<SimpleObjectScript>("SimpleObjectScript")
        .field("ObjectName", &SimpleObjectScript::ObjectName)
        .field("bms", &SimpleObjectScript::bms)
        .field("imgObject", &SimpleObjectScript::imgObject)
        .field("CrashObject", &SimpleObjectScript::CrashObject)
        .field("EffectList", &SimpleObjectScript::EffectList)
        .field("PixelsPerUnit", &SimpleObjectScript::PixelsPerUnit)
        .method("setActionInfo", &SimpleObjectScript::setActionInfo)
        .method("runAction", &SimpleObjectScript::runAction)
        .method("showEffect", &SimpleObjectScript::showEffect)
        .method("AniEnd", &SimpleObjectScript::AniEnd);
    // Registered by name alone, with no fields or methods to reach.
    r.type<EndingEffectScript>("EndingEffectScript");
    // Only the trail is exposed; bMove follows the pointer from frame to frame.
    r.type<MouseMoveScript>("MouseMoveScript").field("tr", &MouseMoveScript::tr);
    r.type<WashGuideScript>("WashGuideScript")
        .field("idleSeconds", &WashGuideScript::idleSeconds)
        .field("glideSeconds", &WashGuideScript::glideSeconds)
        .field("rubSeconds", &WashGuideScript::rubSeconds)
        .field("restSeconds", &WashGuideScript::restSeconds)
        .field("rubSize", &WashGuideScript::rubSize)
        .field("guide", &WashGuideScript::guide)
        .field("trail", &WashGuideScript::trail);
    r.type<TestScript>("TestScript").field("triggerTarget", &TestScript::triggerTarget);
}

}  // namespace quorvel
