/*
 * Moves the waving tool down the touched zone, then changes the hair. runAction places the tool
 * and starts the slide; runEnd applies the wave style.
 */
#include "tools/WaveScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hair/HairManagerScript.h"
#include "hair/HairScript.h"
#include "salon/MainGameScript.h"

namespace quorvel {

void WaveScript::init() {
    changeDragOpt(true);
}

void WaveScript::touchEvent() {
    if (MainGameScript* m = bms.get()) m->kitPopupOpen(-1);
}

void WaveScript::showEffect() {}

void WaveScript::runAction(GameObject* piece) {
    beginAction(piece);
    float a = 0;
    // With no zone, a stays 0 and slideDown still runs with that distance.
    if (HairManagerScript* zone = zoneOf(piece)) {
        GameObject* g = zone->getCurHairObject();
        a = pieceHeight(g);
        placeAtGrade(*zone, 0, g);
    }
    // The marker's y, not its x, sets how far the tool sits left of the zone's marker.
    if (auto* rect = dynamic_cast<RectTransform*>(&transform())) {
        GameObject* center = centerPos.get();
        auto* c = center ? dynamic_cast<RectTransform*>(&center->transform()) : nullptr;
        // The shift is relative: at x 100 with a marker y of 30, the tool ends at x 70.
        if (c) rect->anchoredPosition.x -= c->anchoredPosition.y;
    }
    slideDown(a);
}

void WaveScript::runEnd() {
    GameObject* piece = crashHairObject.get();
    // A piece that is gone or has no HairScript gets no style, bounce or sound.
    if (!piece || !piece->GetComponent<HairScript>()) return;
    if (HairManagerScript* zone = zoneOf(piece))
        zone->changeHair(HairManagerScript::HAIRSTATE::WAVE1);
    bouncePiece();
    playOnce("snd10");
}

}  // namespace quorvel
