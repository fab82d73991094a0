#include "tools/ShowerScript.h"

#include "engine/scene/GameObject.h"
#include "salon/MainGameScript.h"

namespace quorvel {

void ShowerScript::startParticle() {
    startWashing("snd11");
}

void ShowerScript::stopParticle() {
    stopWashing();
}

void ShowerScript::nextStep() {
    if (MainGameScript* m = endWashingStep(1)) m->washingTurn(2, MainGameScript::GAMESTATE::DRYER);
}

}  // namespace quorvel
