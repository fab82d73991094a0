#pragma once
// The root of a hairstyle: its zones, the accessory templates and where worn accessories go.
// The hair stays hidden (READY) until the salon switches it to NORMAL after the opening.

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneLoader.h"

#include <string>
#include <vector>

namespace quorvel {

class GameObject;

class HairMainScript : public Behaviour {
public:
    enum class HAIRSTATE { READY = 0, NORMAL = 1 };

    Handle<GameObject> ReadyObject;
    HAIRSTATE hairState = HAIRSTATE::READY;
    int styleNum = 0;
    std::string styleName;
    std::vector<Handle<GameObject>> HairObjects;   // the zones
    std::vector<Handle<GameObject>> HairPostions;  // switched with their box colliders
    std::vector<Prefab> Headbands;                 // by item index
    std::vector<Prefab> HairPins;                  // by item index
    Handle<GameObject> AccessoryObject;            // parent of the worn accessories

    // Creation: the hair starts hidden.
    void Awake() override;
    void Update() override;

    // NORMAL shows every zone, initialises its pieces, bounces the current grade and plays
    // "hairshow" once; READY hides every zone. ReadyObject is hidden in both.
    void changeHairState(HAIRSTATE state);
    void posOnOff(bool isOnOff);
    // 1: the shared wind material on every piece; 0: each piece's own material again.
    void changeMat(int kind);
};

}  // namespace quorvel
