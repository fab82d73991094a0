/*
 * Registers the framework's components with the type registry, binding strings to their fields and
 * methods, and then passes the same registry on to the screen-fit types. The four singleton
 * services share the order -100, while UtilsScript and BaseManagerScript are given none.
 */
#include "framework/FrameworkTypes.h"

#include "engine/reflect/Registry.h"
#include "framework/AnalyticsStartup.h"
#include "framework/BaseManagerScript.h"
#include "framework/GameManager.h"
#include "framework/ScreenFitTypes.h"
#include "framework/SoundManager.h"
#include "framework/TransitionScript.h"
#include "framework/UtilsScript.h"

namespace quorvel {

void registerFrameworkTypes(Registry& r) {
    // The numbers follow the C++ enum, which has no value 2; keep the gap, so that 3 still means
    // POPUPSETTING.
    r.enumType<GameManager::POPUPSTATE>("POPUPSTATE",
                                        {{"POPUPNONE", 0}, {"POPUPEXIT", 1}, {"POPUPSETTING", 3}});
    // The process-wide services wake before the scene managers that use them.
    r.type<GameManager>("GameManager")
        .field("GameStage", &GameManager::GameStage)
        .field("colors", &GameManager::colors)
        .field("firstColor", &GameManager::firstColor)
        .field("windMat", &GameManager::windMat)
        .method("ChangeScene", &GameManager::ChangeScene)
        .method("initLangauge", &GameManager::initLangauge)
        .executionOrder(-100);
    // Volume and stop calls can be reached by name here, but Play is not exposed; action messages
    // reach it through the "snd" command.
    r.type<SoundManager>("SoundManager")
        .field("soundContainer", &SoundManager::soundContainer)
        .field("effectSource", &SoundManager::effectSource)
        .field("bgmSource", &SoundManager::bgmSource)
        .method("SetEffectVolume", &SoundManager::SetEffectVolume)
        .method("SetBGMVolume", &SoundManager::SetBGMVolume)
        .method("StopPlay", &SoundManager::StopPlay)
        .method("StopEffectPlay", &SoundManager::StopEffectPlay)
        .executionOrder(-100);
    r.type<TransitionScript>("TransitionScript")
        .field("TransitionObject", &TransitionScript::TransitionObject)
        .field("TransitionKind", &TransitionScript::TransitionKind)
        .method("endOpening", &TransitionScript::endOpening)
        .method("endClosing", &TransitionScript::endClosing)
        .method("setTransitionKind", &TransitionScript::setTransitionKind)
        .executionOrder(-100);
    r.type<AnalyticsStartup>("AnalyticsStartup").executionOrder(-100);
    r.type<UtilsScript>("UtilsScript");
    // Only the pause flag and the message entry point are exposed; NextSceneName, NextFuncName and
    // listDelay are working state and stay out of the registry.
    r.type<BaseManagerScript>("BaseManagerScript")
        .field("isPause", &BaseManagerScript::isPause)
        .method("setAniAction", &BaseManagerScript::setAniAction);
    registerScreenFitTypes(r);
}

}  // namespace quorvel
