#include "tools/DyeCombScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "framework/ToastScript.h"
#include "hair/HairManagerScript.h"
#include "hair/HairScript.h"
#include "salon/MainGameScript.h"

namespace quorvel {

void DyeCombScript::init() {}

void DyeCombScript::Update() {
    // Draggable exactly while loaded, so the comb follows the colour popup at once.
    if (Image* dye = imgDye.get()) changeDragOpt(dye->gameObject().activeSelf());
}

bool DyeCombScript::loaded() const {
    Image* dye = imgDye.get();
    return dye && dye->gameObject().activeSelf();
}

void DyeCombScript::touchEvent() {
    BaseObjectScript::touchEvent();
    MainGameScript* m = bms.get();
    if (!imgDye || loaded()) return;
    // No colour yet: the toast says so in words and shows the palette, and the dye bottle
    // that gives the colour shakes.
    if (ToastScript* toast = ToastScript::Instance())
        toast->ShowToast("Quorvel", "dye", "UI/Icon_Palette");
    if (m)
        m->notYet(*this);
    else
        notYet();
}

void DyeCombScript::showEffect() {}

void DyeCombScript::runAction(GameObject* piece) {
    float a = startAtZoneTop(piece);
    if (auto* rect = dynamic_cast<RectTransform*>(&transform())) {
        GameObject* center = centerPos.get();
        auto* c = center ? dynamic_cast<RectTransform*>(&center->transform()) : nullptr;
        // Must precede slideDown, which keeps the current x. With a width of 120 and a centre x of
        // 10, the comb moves 50 left.
        rect->anchoredPosition.x -= getSize().x * 0.5f - (c ? c->anchoredPosition.x : 0);
    }
    slideDown(a);
    playOnce("snd07");
}

void DyeCombScript::runEnd() {
    GameObject* piece = crashHairObject.get();
    if (!piece || !piece->getComponent<HairScript>()) return;
    Image* dye = imgDye.get();
    if (HairManagerScript* zone = zoneOf(piece); zone && dye) zone->changeColor(dye->color);
    bouncePiece();
    if (MainGameScript* m = bms.get()) m->customerReacts("delight");
}

}  // namespace quorvel
