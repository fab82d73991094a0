#include "tools/ScissorsScript.h"

#include "character/EquipVisualComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "framework/UtilsScript.h"
#include "hair/HairManagerScript.h"
#include "hair/HairScript.h"
#include "salon/MainGameScript.h"

namespace quorvel {

void ScissorsScript::showEffect() {
    if (!EffectTemplates.empty() && EffectTemplates[0]) {
        GameObject* crash = CrashObject.get();
        Vec3 at = crash ? crash->transform().position() : transform().position();
        at.z = 0;
        GameObject* effect = instantiate(EffectTemplates[0], at, 0, nullptr);
        if (auto* figure = effect ? effect->getComponent<EquipVisualComponent>() : nullptr) {
            figure->setAutoDestroy(true);
            // Short hair drops the small snips; longer hair keeps the effect's own animation.
            if (curGrade == 0) figure->setAnimation("effect2", false);
            if (curGrade == 1) figure->setAnimation("effect1", false);
            GameObject* piece = crashHairObject.get();
            if (auto* sr = piece ? piece->getComponent<SpriteRenderer>() : nullptr)
                figure->shaderChangeColor(sr->color);
        }
    }
    playOnce("snd05");
}

void ScissorsScript::runAction(GameObject* piece) {
    beginAction(piece);
    HairManagerScript* zone = zoneOf(piece);
    if (zone) {
        if (MainGameScript* m = bms.get()) m->customerReacts("surprise");
        curGrade = zone->HairGrade;
        if (curGrade > 0 && curGrade < int(zone->HairObjects.size())) {
            zone->HairGrade = curGrade - 1;
            GameObject* shorter = zone->HairObjects[size_t(curGrade - 1)].get();
            auto* hair = shorter && !shorter->children().empty()
                             ? shorter->children()[0]->getComponent<HairScript>()
                             : nullptr;
            if (GameObject* end = hair ? hair->getEndPos() : nullptr) {
                Vec3 p = transform().position();
                transform().setPosition({p.x, end->transform().position().y, 0});
            }
            UtilsScript::runAnimation(shorter, "show");
            UtilsScript::runAnimation(zone->HairObjects[size_t(curGrade)].get(), "hide");
        }
    }
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (!rect) {
        AniEnd();
        return;
    }
    // The anchored x that puts the middle of the tool on marker i. On a table whose tools hang
    // from its right edge (pivot on that edge) this is the canvas x of the marker from the right
    // edge, less the table's offset, plus half a tool; other anchors get the same placement.
    const Vec2 home = rect->anchoredPosition;
    auto markerX = [&](int i, float fallback) {
        if (!zone || i >= int(zone->movePositions.size()) || !zone->movePositions[size_t(i)])
            return fallback;
        const Vec3 w = zone->movePositions[size_t(i)]->transform().position();
        const Vec3 p = transform().position();
        transform().setPosition({w.x, p.y, p.z});
        const float x = rect->anchoredPosition.x + (rect->pivot.x - 0.5f) * getSize().x;
        rect->anchoredPosition = home;
        return x;
    };
    const float y = rect->anchoredPosition.y;
    const float x1 = markerX(1, rect->anchoredPosition.x);
    const float x2 = markerX(2, x1);
    rect->anchoredPosition = {x1, y};
    setPlayAni("cut", -1, 1);
    const float speed = x1 - x2 > 0 ? x1 - x2 : 100;
    startObjectMove(&gameObject(), {x2, y}, speed);
}

void ScissorsScript::runEnd() {
    BaseObjectScript::runEnd();
}

}  // namespace quorvel
