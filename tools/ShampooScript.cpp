/*
 * Runs the foam step of the wash: starting and stopping go to the shared washing helpers, and
 * nextStep hands over to the shower.
 */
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
    MainGameScript* m = bms.get();
    // Until Kit1Success[0] is set, nothing below runs and the state stays put.
    if (!m || !m->Kit1Success[0]) return;
    if (!EffectList.empty())
        if (GameObject* effect = EffectList[0].get()) effect->setActive(false);
    m->stopShake(0);
    m->initShampooPos();
    m->switchDragDrop(0, 0, false);
    m->switchDragDrop(0, 1, true);
    m->gameState = MainGameScript::GAMESTATE::SHOWER;
    m->startShake(0);
}

}  // namespace quorvel
