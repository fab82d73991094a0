#pragma once
// Lets a fading trail follow the finger while it is down.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace quorvel {

class TrailRenderer;

class MouseMoveScript : public Behaviour {
public:
    bool bMove = false;
    Handle<TrailRenderer> tr;

    void Update() override;
    // The pointer in world coordinates of the main camera.
    Vec2 GetMousePosition() const;
};

}  // namespace quorvel
