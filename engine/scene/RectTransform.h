#pragma once
// A Transform that lays a UI object out inside its parent's rectangle.

#include "engine/scene/Transform.h"

namespace quorvel {

class RectTransform : public Transform {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The rectangle in local space: min corner and size.
    Vec2 rectMin() const;
    Vec2 rectSize() const;
    // A root rect (a canvas) takes its size from here instead of a parent.
    void setRootSize(Vec2 size) {
        rootSize_ = size;
        hasRootSize_ = true;
    }
    void setLocalPosition(Vec3 p) override;
    void setSizeWithCurrentAnchors(Vec2 size);

protected:
    Vec2 computedLocalXY() const override;

private:
    Vec2 anchorReference() const;
    Vec2 rootSize_{};
    bool hasRootSize_ = false;
};

}  // namespace quorvel
