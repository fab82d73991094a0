#include "frontend/MenuButtonScript.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "framework/GameManager.h"
#include "framework/UtilsScript.h"
#include "frontend/MenuScript.h"

namespace quorvel {

void MenuButtonScript::Start() {
    if (GameObject* m = Find("MenuManager"))
        msScript = Handle<MenuScript>(m->GetComponent<MenuScript>());
}

void MenuButtonScript::open() {
    aniKind = 1;
    UtilsScript::ChangeImage2(imageBG.get(), "Menu/thema_lock", true);
}

void MenuButtonScript::close() {
    aniKind = 2;
    UtilsScript::ChangeImage2(imageBG.get(), "Menu/thema_open", true);
}

void MenuButtonScript::playAni(const std::string& aniName) {
    if (auto* a = gameObject().GetComponent<Animator>()) a->Play(aniName, -1, 0);
}

void MenuButtonScript::aniEnd() {
    if (aniKind == 1) {
        GameManager::Instance()->GameStage = StageNum;
        if (MenuScript* ms = msScript.get()) ms->changeMenu();
    }
    aniKind = 0;
}

}  // namespace quorvel
