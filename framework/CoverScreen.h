#pragma once
// Sizes a background picture so that it just covers the main camera's view: as large as the
// view needs on the screen's longer side and no larger, so nothing of the picture that could
// show is cut at the screen's edges. It follows the screen when its shape changes.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace quorvel {

class CoverScreen : public Behaviour {
public:
    void Start() override;
    void LateUpdate() override;

    // The uniform scale at which a picture of `size` world units covers a view of `view`.
    static float coverScale(Vec2 size, Vec2 view);

private:
    void fit();
    Vec2 fittedView_{0, 0};
};

}  // namespace quorvel
