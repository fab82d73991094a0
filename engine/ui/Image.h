#pragma once
// A UI picture filling its RectTransform.

#include "engine/resources/Sprite.h"
#include "engine/scene/Behaviour.h"

namespace quorvel {

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

class Image : public Graphic {
public:
    SpritePtr sprite;
    bool preserveAspect = false;
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();
};

}  // namespace quorvel
