#pragma once
// A tool's sensor: on the washing table it scrubs foam spots, on the styling table it targets
// the hair piece it points at. Of the pieces it touches, one whose drawn hair lies under the
// sensor's centre wins, then one whose drawn hair lies under any part of the sensor, the lower
// zone kind first in each; pieces it touches only with their boxes are not targets. The choice
// depends only on where the sensor is, never on the way it came there.

#include "engine/scene/Behaviour.h"

#include <vector>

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

    // Chooses the target again from what is touched now and where the sensor is now.
    void retarget();

    static constexpr float kSpotPoints = 100;

private:
    void scrub(GameObject* spot);
    std::vector<Handle<GameObject>> touching_;
};

}  // namespace quorvel
