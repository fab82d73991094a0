#include "tools/ShampooScript.h"

#include "engine/scene/GameObject.h"
#include "salon/MainGameScript.h"

namespace quorvel {

void ShampooScript::startParticle() {
    startWashing("snd02");
}

void ShampooScript::stopParticle() {
    stopWashing();
}

void ShampooScript::nextStep() {
    if (MainGameScript* m = endWashingStep(0)) m->washingTurn(1, MainGameScript::GAMESTATE::SHOWER);
}

}  // namespace quorvel
