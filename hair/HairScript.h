#pragma once
// One hair piece: its sprite, colour and material, the dark pulse while a tool targets it, and
// the end marker the scissors travel to.

#include "engine/core/JobService.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/resources/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    // coverage mask ("<sprite path>.hit"), or its visible part when it has none. A picture
    // whose measure has not arrived has no hair yet, so no tool acts on what it cannot tell.
    bool drawnAt(Vec2 world);
    // Shows the picture at `path` once a worker has loaded and measured it and read its mask
    // (a slice between frames without threads): kFitFrames frames from now, with the trigger
    // box and the end marker fitted to it. Until then the piece shows, and answers for, the
    // picture it has.
    void changePicture(const std::string& path);
    // The same for the picture the piece shows now, set by someone else.
    void fitToPicture();
    // A picture or its measure is on its way (one that is due is put in place now).
    bool fitPending();

    static constexpr uint64_t kFitFrames = 4;

    static constexpr const char* kFadeRoutine = "blackHair";

private:
    // What a worker found out about one picture.
    struct PictureFit {
        std::string path;   // the picture's
        bool swap = false;  // to be shown in place of the piece's own
        SpritePtr picture;  // null when there is none at the path
        Sprite::Bounds bounds;
        SpritePtr mask;  // decoded; null when the picture has none
    };

    Routine blackHair();
    void placeEndPos(GameObject* marker);
    // Puts an arrived measure in place; true when the shown picture's is.
    bool settleFit();
    void startFit(const std::string& path, SpritePtr shown);
    void applyFit();
    bool localHairRect(Vec2& lo, Vec2& hi) const;

    std::shared_ptr<const PictureFit> fit_;  // in place
    std::shared_ptr<PictureFit> coming_;     // being made by fitJob_
    Job fitJob_;
    uint64_t dueFrame_ = 0;     // when coming_ is put in place
    std::vector<Job> dropped_;  // measures no longer wanted, let finish rather than waited on
    void setRendererColor(Color c);
    SpriteRenderer* renderer() const;
};

}  // namespace quorvel
