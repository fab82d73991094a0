/*
 * Opens popup 1 on touch; the sound plays even without a controller.
 */
#include "tools/KitHeadbandScript.h"

#include "salon/MainGameScript.h"

namespace quorvel {

void KitHeadbandScript::touchEvent() {
    if (MainGameScript* m = bms.get()) m->kitPopupOpen(1);
    playOnce("snd03");
}

}  // namespace quorvel
