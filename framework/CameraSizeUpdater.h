#pragma once
// Sets a 2D camera's orthographic size so that a reference area of the world stays visible on
// any screen shape: Both keeps the whole area (height fits on wider screens, width on taller
// ones), Width always fits the width, Height always the height.

#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"

namespace quorvel {

class CameraSizeUpdater : public Behaviour {
public:
    enum class BaseType { Both = 0, Width = 1, Height = 2 };

    Handle<Camera> _camera;  // this object's camera when empty
    BaseType _baseType = BaseType::Both;
    float _baseWidth = 1280;  // reference area, pixels
    float _baseHeight = 1920;
    float _pixelPerUnit = 100;
    bool _isAlwaysUpdate = false;  // follow the screen every frame
    float _currentAspect = 0;      // height ÷ width of the screen the size was made for

    // Recomputes the size, unless the screen's shape is the one it was made for.
    void UpdateOrthographicSize();
    // After a setting changed: forget the shape and compute again.
    void OnValidate();

    // The orthographic size for a screen aspect (height ÷ width).
    static float sizeFor(BaseType type, float baseWidth, float baseHeight, float pixelPerUnit,
                         float aspect);

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace quorvel
