#pragma once
// A stand-alone cut or grow tool: performs the scissors or growth-tonic action on a hair piece
// by itself, driven by scene bindings and animation events, then goes home.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneLoader.h"

#include <string>
#include <vector>

namespace quorvel {

class BaseManagerScript;
class Canvas;
class GameObject;

class SimpleObjectScript : public Behaviour {
public:
    std::string ObjectName;  // "Scissors" or "Growth"
    Handle<BaseManagerScript> bms;
    Handle<GameObject> imgObject;
    Handle<GameObject> CrashObject;
    std::vector<Prefab> EffectList;
    Handle<Canvas> mainCanvas;
    Handle<GameObject> crashHairObject;
    Handle<GameObject> curEffect;
    int curGrade = 0;
    float PixelsPerUnit = 100;

    static constexpr float kCutSpeed = 100;  // canvas units per second

    void Start() override;

    void setActionInfo(const std::string& msg);
    void setPlayAni(const std::string& aniName, int Layer, float sp);
    void setStopAni(const std::string& aniName, int Layer);
    void runAction(GameObject* piece);
    void showEffect();
    void AniEnd();
    // Size of the UI rectangle of the first child.
    Vec2 getSize() const;

private:
    void cut(GameObject* piece, Vec2& target);
    void grow(GameObject* piece, Vec2& target, float& speed);
    Routine moveTo(Vec2 target, float speed);
};

}  // namespace quorvel
