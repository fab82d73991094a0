#include "salon/TempScript.h"

#include "engine/scene/GameObject.h"
#include "salon/MainGameScript.h"

namespace quorvel {

MainGameScript* TempScript::getMainGameScript() {
    GameObject* go = Find("MainGameManager");
    return go ? go->GetComponent<MainGameScript>() : nullptr;
}

}  // namespace quorvel
