/*
 * Searches the scene by object name on each call and caches nothing, so callers keep the result.
 */
#include "salon/TempScript.h"

#include "engine/scene/GameObject.h"
#include "salon/MainGameScript.h"

namespace quorvel {

MainGameScript* TempScript::getMainGameScript() {
    GameObject* go = find("MainGameManager");
    return go ? go->getComponent<MainGameScript>() : nullptr;
}

}  // namespace quorvel
