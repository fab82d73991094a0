#pragma once
// Shows how washing is done when the child is stuck: once no foam spot has moved on for
// `idleSeconds` of a washing step, the finger guide (the guide effect's finger with a trail)
// glides from the tool that is due to the next spot still to wash and rubs over it, again and
// again, until a spot moves on or the child picks a tool up.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace quorvel {

class GameObject;
class MainGameScript;
class TrailRenderer;

class WashGuideScript : public Behaviour {
public:
    float idleSeconds = 4;  // without progress before the guide shows
    float glideSeconds = 0.8f;
    float rubSeconds = 2.4f;
    float restSeconds = 0.6f;
    Vec2 rubSize{0.6f, 0.25f};    // world units each way of the spot
    Handle<GameObject> guide;     // the finger and its trail, shown while guiding
    Handle<TrailRenderer> trail;  // on the guide

    void Start() override;
    void Update() override;

    bool guiding() const { return guiding_; }
    // The spot the guide shows, while guiding.
    GameObject* target() const;

private:
    MainGameScript* game();
    float progress(MainGameScript& m) const;  // the spots' points together
    GameObject* nextSpot(MainGameScript& m) const;
    Vec3 dueToolPosition(MainGameScript& m) const;
    void show(MainGameScript& m);
    void hide();

    Handle<MainGameScript> mgs_;
    float idle_ = 0, lastProgress_ = -1;
    bool guiding_ = false;
    float phase_ = 0;  // seconds into the current round of glide, rub and rest
    Handle<GameObject> target_;
    Vec3 from_;
};

}  // namespace quorvel
