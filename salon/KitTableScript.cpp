#include "salon/KitTableScript.h"

#include "engine/scene/GameObject.h"
#include "salon/DragDrop.h"
#include "salon/MainGameScript.h"
#include "salon/TempScript.h"

namespace quorvel {

void KitTableScript::Start() {
    mgScrpit = TempScript::getMainGameScript();
}

void KitTableScript::TableMoveEnd(int kind) {
    if (kind == 1) {
        gameObject().setActive(false);
    } else if (kind == 0) {
        if (!mgScrpit) mgScrpit = TempScript::getMainGameScript();
        if (mgScrpit) mgScrpit->curKitInitorg_pos();
    }
}

void KitTableScript::initKit() {
    // Every tool on the table, listed or not: a new tool is one row among its children.
    for (auto& kit : gameObject().children())
        if (auto* dd = kit->getComponent<DragDrop>(); dd && dd->DragEnable) dd->directEnd();
}

}  // namespace quorvel
