#pragma once
// Where things are on the screen, for the built-in players: the centre of a UI object, of a
// collider, of a world point, and whether a tap there would reach the object or something lying
// over it. Screen pixels, origin at the bottom left, as Input takes them.

#include "engine/core/Math.h"

namespace quorvel {

class Engine;
class GameObject;

class ScreenPoints {
public:
    explicit ScreenPoints(Engine& engine) : engine_(engine) {}

    Vec2 uiCentre(GameObject& o) const;  // a world point for objects outside any canvas
    Vec2 worldToScreen(Vec3 p) const;
    Vec2 colliderCentre(GameObject& o) const;  // the box collider's centre, else the pivot
    Vec2 screenSize() const;
    bool onScreen(Vec2 p) const;
    // A press at the object's centre would be handled by the object itself (or a child of it):
    // it is shown, on screen and nothing catches the touch above it.
    bool reachable(GameObject& o) const;

private:
    Engine& engine_;
};

}  // namespace quorvel
