/*
 * Ends washing step 0 and, only once it is done, starts the shower's turn.
 */
#include "tools/ShampooScript.h"

#include "engine/scene/GameObject.h"
#include "salon/MainGameScript.h"

namespace quorvel {

void ShampooScript::nextStep() {
    if (MainGameScript* m = endWashingStep(0)) m->washingTurn(1, MainGameScript::GAMESTATE::SHOWER);
}

}  // namespace quorvel
