#pragma once
// A scene object that draws the child's attention with a repeating guide (an effect, a heart
// or a shake), stops guiding when tapped and then plays its reaction. Its animation events pass
// action messages to the scene manager and start the next guide.

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneLoader.h"

#include <string>

namespace quorvel {

class BaseManagerScript;
class GameObject;

class ObjectScript : public Behaviour {
public:
    std::string ObjectName;
    std::string ObjectIdx;
    bool AutoStartGuide = false;
    int GuideKind = 0;
    int GuideNum = 0;
    bool bTouch = false;
    bool bGuiding = false;
    float StartTime = 0;
    float EndTime = 2;  // -1 switches the show/pause cycle off
    float MaxDelayTime = 1;
    std::string AniName;
    bool bDelay = false;
    bool GuideTouchClick = false;
    Prefab guidePrefab;
    Handle<GameObject> guideObject;
    Handle<BaseManagerScript> bms;

    void Start() override;
    void Update() override;

    void startGuide();
    void stopGuide();
    void destroyGuide();
    void setTouch(bool val);
    bool isGuiding() const { return bGuiding; }
    void setActionInfo(const std::string& msg);
    // "kind/number/state": the next guide and the reaction to its tap.
    void nextGuide(const std::string& msg);
    void setPlayAni(const std::string& aniName, int Layer, float sp);
    void setStopAni(const std::string& aniName, int Layer);

private:
    // A tap on any object of this object's name.
    bool tappedThisFrame() const;
};

}  // namespace quorvel
