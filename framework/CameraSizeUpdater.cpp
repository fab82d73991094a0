/*
 * Turns the screen's shape into an orthographic size and writes it to the camera, skipping the
 * work while the shape stays the same.
 */
#include "framework/CameraSizeUpdater.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel {

namespace {
// The tolerance is relative, one millionth of the larger value; the tiny floor lets two zeros
// count as equal.
bool approximately(float a, float b) {
    float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) <
           std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8);
}
}  // namespace

float CameraSizeUpdater::sizeFor(BaseType type, float baseWidth, float baseHeight,
                                 float pixelPerUnit, float aspect) {
    float size = baseHeight / pixelPerUnit * 0.5f;
    if (type != BaseType::Height) {
        float baseAspect = baseHeight / baseWidth;
        // With the default 1280 x 1920 area the size is 9.6 and the base aspect 1.5. On a screen
        // of aspect 2, Both gives 9.6 * 2 / 1.5 = 12.8, whose half width of 6.4 units is exactly
        // half of 1280 pixels.
        if (type == BaseType::Width || baseAspect <= aspect) size = size * aspect / baseAspect;
    }
    return size;
}

void CameraSizeUpdater::UpdateOrthographicSize() {
    World* e = World::current();
    if (!e) return;
    Vec2 screen = e->input().screenSize;
    float aspect = screen.y / screen.x;
    if (approximately(aspect, _currentAspect)) return;
    _currentAspect = aspect;
    if (!_camera) _camera = Handle<Camera>(gameObject().getComponent<Camera>());
    float size = sizeFor(_baseType, _baseWidth, _baseHeight, _pixelPerUnit, _currentAspect);
    if (Camera* cam = _camera.get()) cam->orthographicSize = size;
}

void CameraSizeUpdater::OnValidate() {
    // Zero matches no real screen shape, so the next call cannot return early.
    _currentAspect = 0;
    UpdateOrthographicSize();
}

void CameraSizeUpdater::Awake() {
    UpdateOrthographicSize();
}

void CameraSizeUpdater::Update() {
    if (_isAlwaysUpdate) UpdateOrthographicSize();
}

}  // namespace quorvel
