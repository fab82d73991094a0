#pragma once
// A popup's panel pops up when the popup is shown. It counts real time: popups stop the game
// time, so an animator would stand still on its first frame.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace quorvel {

class PopupPopScript : public Behaviour {
public:
    Handle<Transform> target;  // the panel
    float duration = 0.22f;    // seconds of real time
    float fromScale = 0.6f;

    // The panel's scale `t` seconds into the pop: out past 1, then settling on 1.
    static float scaleAt(float t, float duration, float fromScale);

protected:
    void OnEnable() override;

private:
    Routine pop();
};

}  // namespace quorvel
