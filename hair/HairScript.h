#pragma once
// One hair piece: its sprite, colour and material, the dark pulse while a tool targets it, and
// the end marker the scissors travel to.

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/resources/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace quorvel {

class GameObject;
class SpriteRenderer;

class HairScript : public Behaviour {
public:
    Handle<GameObject> HairManagerObject;  // the zone (parent of the grade object)
    int HairIdx = 0;
    int ColorIdx = 0;
    Color firstColor = Color::white();  // own colour; the pulse always returns to it
    bool bSelect = false;
    bool bDelay = false;
    float delayTime = 0;
    float maxDelayTime = 1;
    float start = 0;  // brightness at which the fade starts
    float end = 0;    // brightness at which it ends
    float fadeTime = 2;
    float time = 0;
    Handle<GameObject> endPos;
    Handle<SpriteRenderer> sr;
    MaterialPtr baseMat;

    // Counts the hold phase of the pulse.
    void Update() override;

    void Init();
    // The "endPos" marker, placed at the piece's lower end on first use; null without one.
    GameObject* getEndPos();
    // Width and height of the world-space bounds of the drawn hair.
    Vec2 getSize() const;
    void selectHair();
    void unSelectHair();
    void runAnimation(const std::string& aniName);
    void changeColor(Color c);
    void changeMat(int kind);

    // Whether the drawn hair (not its box) covers a world point: read from the picture's
    // coverage mask ("<sprite path>.hit"), or its visible part when it has none.
    bool drawnAt(Vec2 world);
    // After the picture changed: the trigger box and the end marker follow the drawn hair.
    void fitToPicture();

    static constexpr const char* kFadeRoutine = "blackHair";

private:
    Routine blackHair();
    void placeEndPos(GameObject* marker);
    SpritePtr hitMask_;  // for the picture named below
    std::string hitFor_;
    void setRendererColor(Color c);
    SpriteRenderer* renderer() const;
};

}  // namespace quorvel
