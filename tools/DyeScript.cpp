/*
 * Opens popup 0 on touch; the sound needs no controller.
 */
#include "tools/DyeScript.h"

#include "salon/MainGameScript.h"

namespace quorvel {

void DyeScript::touchEvent() {
    if (MainGameScript* m = bms.get()) m->kitPopupOpen(0);
    playOnce("snd03");
}

}  // namespace quorvel
