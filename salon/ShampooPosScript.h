#pragma once
// A foam spot on the hairstyle: collects points while a washing tool rubs it and shows the
// result of the washing step once complete.

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneLoader.h"

#include <vector>

namespace quorvel {

class GameObject;
class MainGameScript;

class ShampooPosScript : public Behaviour {
public:
    float HP = 0;
    bool bStart = false;
    std::vector<Prefab> paticleObjects;  // 1 after shampoo, 2 after shower
    Handle<GameObject> curParticle;
    Handle<MainGameScript> mgScript;
    bool bSuccess = false;

    static constexpr float kCompleteHP = 1000;

    void Start() override;
    void addHP(float val);
    void createParticle(int Kind);
    void destroyPaticle();
    void init();
};

}  // namespace quorvel
