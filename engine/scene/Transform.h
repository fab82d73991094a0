#pragma once
// Position, rotation (degrees about z) and scale of a scene object relative to its parent.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace quorvel {

class Transform : public Component {
public:
    Vec3 localPosition() const;
    virtual void setLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    // World space.
    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotation() const;
    void setRotation(float degrees);
    Vec2 lossyScale() const;
    Affine2 localToWorld() const;
    Affine2 worldToLocal() const { return localToWorld().inverse(); }

    Transform* parent() const;
    // Re-parents the object (keeps world position when asked).
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* getChild(int index) const;
    Transform* find(const std::string& path) const;  // "A/B", inactive children included
    int getSiblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();

protected:
    virtual Vec2 computedLocalXY() const { return {localPosition_.x, localPosition_.y}; }
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace quorvel
