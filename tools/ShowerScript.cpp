/*
 * Ends washing step 1 and, only once it is done, starts the dryer's turn.
 */
#include "tools/ShowerScript.h"

#include "engine/scene/GameObject.h"
#include "salon/MainGameScript.h"

namespace quorvel {

void ShowerScript::nextStep() {
    if (MainGameScript* m = endWashingStep(1)) m->washingTurn(2, MainGameScript::GAMESTATE::DRYER);
}

}  // namespace quorvel
