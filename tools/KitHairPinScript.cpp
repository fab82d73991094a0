/*
 * Opens popup 2 on touch; the sound plays even without a controller.
 */
#include "tools/KitHairPinScript.h"

#include "salon/MainGameScript.h"

namespace quorvel {

void KitHairPinScript::touchEvent() {
    if (MainGameScript* m = bms.get()) m->kitPopupOpen(2);
    playOnce("snd03");
}

}  // namespace quorvel
