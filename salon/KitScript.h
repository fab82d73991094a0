#pragma once
// A tool's sensor: on the washing table it scrubs foam spots, on the styling table it targets
// the front-most hair piece it touches.

#include "engine/scene/Behaviour.h"

namespace quorvel {

class GameObject;

class KitScript : public Behaviour {
public:
    bool bCheck = false;
    Handle<GameObject> curTriggerObject;
    Handle<GameObject> mObject;
    int KitGroupKind = 0;  // 0 washing, anything else styling

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    static constexpr float kSpotPoints = 100;

private:
    void scrub(GameObject* spot);
};

}  // namespace quorvel
