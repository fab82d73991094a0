/*
 * Adds up the strokes of the washing tools on one spot and reports the step to the scene manager
 * once the total passes kCompleteHP. bSuccess then blocks a second report until init clears it for
 * another round.
 */
#include "salon/ShampooPosScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "salon/MainGameScript.h"
#include "salon/TempScript.h"

namespace quorvel {

void ShampooPosScript::Start() {
    HP = 0;
    mgScript = TempScript::getMainGameScript();
}

void ShampooPosScript::addHP(float val) {
    HP += val;
    // She feels every stroke: the reaction carries on while a washing tool works on her.
    if (val > 0 && !bSuccess) {
        if (!mgScript) mgScript = TempScript::getMainGameScript();
        if (MainGameScript* m = mgScript.get()) m->washReaction();
    }
    // Reaching kCompleteHP exactly is not enough; the total has to go above it.
    if (HP <= kCompleteHP || bSuccess) return;
    HP = kCompleteHP;
    bSuccess = true;
    if (!mgScript) mgScript = TempScript::getMainGameScript();
    MainGameScript* mgs = mgScript.get();
    if (!mgs) return;
    // The washing steps count from 1 and their results from 0, so SHOWER (2) reports 1.
    mgs->checkKit1success(static_cast<int>(mgs->gameState) - 1);
    // The spot shows the result of the step it just finished; only the washing group has one.
    if (mgs->gameGroup != MainGameScript::GAMEGROUP::STEP1) return;
    switch (mgs->gameState) {
        case MainGameScript::GAMESTATE::SHAMPOO:
            createParticle(1);
            break;
        case MainGameScript::GAMESTATE::SHOWER:
            createParticle(2);
            break;
        case MainGameScript::GAMESTATE::DRYER:
            destroyPaticle();
            break;
        default:
            break;
    }
}

void ShampooPosScript::createParticle(int Kind) {
    // The old effect goes first, so a Kind out of range or an empty entry leaves the spot bare.
    destroyPaticle();
    if (Kind < 0 || Kind >= static_cast<int>(paticleObjects.size()) || !paticleObjects[Kind])
        return;
    curParticle = instantiate(paticleObjects[Kind], transform().position(), 0, &transform());
}

void ShampooPosScript::destroyPaticle() {
    Transform& t = transform();
    // Counting down keeps the remaining indexes valid even if a child leaves the list as it is
    // destroyed.
    for (int i = t.childCount() - 1; i >= 0; --i)
        destroy(&t.getChild(i)->gameObject());
}

// Resets the progress only; particles already on the spot stay.
void ShampooPosScript::init() {
    HP = 0;
    bSuccess = false;
}

}  // namespace quorvel
