/*
 * Grows the touched zone by one grade: the next hair object is shown, the old one hidden, and the
 * tool is moved to the new hair before it slides down.
 */
#include "tools/GrowthScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/UtilsScript.h"
#include "hair/HairManagerScript.h"
#include "salon/MainGameScript.h"

namespace quorvel {

void GrowthScript::showEffect() {
    // The effect travels with the tonic down the hair; AniEnd removes it.
    if (!EffectTemplates.empty() && EffectTemplates[0]) {
        GameObject* crash = CrashObject.get();
        Vec3 at = crash ? crash->transform().position() : transform().position();
        at.z = 0;
        curEffect = Handle<GameObject>(instantiate(EffectTemplates[0], at, 0, &transform()));
    }
    playOnce("snd08");
}

void GrowthScript::runAction(GameObject* piece) {
    beginAction(piece);
    float a = 0;
    if (HairManagerScript* zone = zoneOf(piece)) {
        if (MainGameScript* m = bms.get()) m->customerReacts("delight");
        curGrade = zone->HairGrade;
        const int last = int(zone->HairObjects.size()) - 1;
        GameObject* g = nullptr;
        // With four hair objects last is 3: grade 2 becomes 3, while grade 3 stays and the tool
        // only runs down the current hair.
        if (curGrade >= last) {
            g = zone->getCurHairObject();
        } else {
            zone->HairGrade = curGrade + 1;
            g = zone->HairObjects[size_t(curGrade + 1)].get();
            UtilsScript::runAnimation(g, "show");
            // A grade below 0 has no old hair to hide.
            if (curGrade >= 0)
                UtilsScript::runAnimation(zone->HairObjects[size_t(curGrade)].get(), "hide");
        }
        a = pieceHeight(g);
        placeAtGrade(*zone, 1, g);
    }
    // The effect takes its position when it is made, so the tool must be placed first.
    showEffect();
    slideDown(a);
}

void GrowthScript::runEnd() {
    BaseObjectScript::runEnd();
}

}  // namespace quorvel
