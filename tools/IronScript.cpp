/*
 * Styles the touched zone in two stages: runAction places the iron and starts the slide, and
 * runEnd applies the subclass's style to the remembered piece.
 */
#include "tools/IronScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "hair/HairManagerScript.h"
#include "hair/HairScript.h"
#include "salon/MainGameScript.h"

namespace quorvel {

void IronScript::showEffect() {}

void IronScript::runAction(GameObject* piece) {
    float a = startAtZoneTop(piece);
    // The marker's y, not its x, sets how far the tool sits left of the zone's marker.
    if (auto* rect = dynamic_cast<RectTransform*>(&transform())) {
        GameObject* center = centerPos.get();
        auto* c = center ? dynamic_cast<RectTransform*>(&center->transform()) : nullptr;
        // A marker y of 30 moves the tool 30 units left; without a marker it stays put.
        if (c) rect->anchoredPosition.x -= c->anchoredPosition.y;
    }
    slideDown(a);
}

void IronScript::runEnd() {
    GameObject* piece = crashHairObject.get();
    // A missing piece, or one without HairScript, gets no style, sound or reaction.
    if (!piece || !piece->getComponent<HairScript>()) return;
    if (HairManagerScript* zone = zoneOf(piece)) zone->changeHair(ironStyle());
    bouncePiece();
    playOnce(ironSound());
    if (MainGameScript* m = bms.get()) m->customerReacts("delight");
}

}  // namespace quorvel
