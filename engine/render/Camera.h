#pragma once
// An orthographic camera: it shows 2 × orthographicSize world units of height around its
// position, as wide as the screen's shape allows. Screen points are pixels from the lower left.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace quorvel {

class Camera : public Behaviour {
public:
    float orthographicSize = 9.6f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int depth = 0;

    // The screen the game sees (fixed for the run).
    Vec2 screenSize() const;
    float aspect() const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    // World → SDL screen pixels (origin at the top left).
    Affine2 worldToSdlScreen() const;
    int pixelWidth() const { return int(screenSize().x); }
    int pixelHeight() const { return int(screenSize().y); }

    // The first enabled camera on an object tagged "MainCamera", else the first camera.
    static Camera* main();
    // The enabled cameras of active objects, in the order they were enabled.
    static const std::vector<ObjectId>& live();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

}  // namespace quorvel
