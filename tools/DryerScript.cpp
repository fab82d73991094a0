#include "tools/DryerScript.h"

#include "engine/scene/GameObject.h"
#include "hair/HairMainScript.h"
#include "salon/MainGameScript.h"

namespace quorvel {

void DryerScript::startParticle() {
    // The hair sways in the warm air for as long as the dryer is held.
    if (MainGameScript* m = bms.get()) m->changeMat(1);
    startWashing();
}

void DryerScript::stopParticle() {
    if (MainGameScript* m = bms.get()) m->changeMat(0);
    stopWashing();
}

void DryerScript::nextStep() {
    MainGameScript* m = endWashingStep(2);
    if (!m) return;
    // Washing is over: the foam spots must not be met by the styling tools' sensors.
    if (GameObject* hair = m->curHairObject.get())
        if (auto* hms = hair->getComponent<HairMainScript>()) hms->posOnOff(false);
    m->showBtnNext(true);
    m->gameState = MainGameScript::GAMESTATE::SCISSORS;
}

}  // namespace quorvel
