#pragma once
// Finds the salon controller for components made before they can hold a reference to it.

namespace quorvel {

class MainGameScript;

class TempScript {
public:
    // The MainGameScript on the scene object "MainGameManager", or null.
    static MainGameScript* getMainGameScript();
};

}  // namespace quorvel
