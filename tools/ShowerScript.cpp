/*
 * Runs the rinse step of the wash through the shared washing helpers, then hands the turn to the
 * dryer.
 */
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
    MainGameScript* m = bms.get();
    // This step waits on flag 1, not 0; until it is set, tool 1 stays draggable and tool 2 is not
    // enabled.
    if (!m || !m->Kit1Success[1]) return;
    if (!EffectList.empty())
        if (GameObject* effect = EffectList[0].get()) effect->setActive(false);
    m->stopShake(0);
    m->initShampooPos();
    m->switchDragDrop(0, 1, false);
    m->switchDragDrop(0, 2, true);
    m->gameState = MainGameScript::GAMESTATE::DRYER;
    m->startShake(0);
}

}  // namespace quorvel
