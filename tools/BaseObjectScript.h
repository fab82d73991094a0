#pragma once
// Base of every salon tool: finds the controller and the main canvas, plays the tool's own
// animator states, runs the action info its clips send, slides the tool in canvas units and
// hands it back to its drag component when an action is over.

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneLoader.h"
#include "salon/KitTool.h"

#include <string>
#include <vector>

namespace quorvel {

class Animator;
class Canvas;
class DragDrop;
class GameObject;
class HairManagerScript;
class MainGameScript;

class BaseObjectScript : public Behaviour, public KitTool {
public:
    std::string ObjectName;
    Handle<GameObject> imgObject;
    Handle<GameObject> CrashObject;
    // Effects placed in the scene (the washing tools' particle children).
    std::vector<Handle<GameObject>> EffectList;
    // Effects made fresh on every use (growth tonic, scissors); element 0 is used.
    std::vector<Prefab> EffectTemplates;
    Handle<MainGameScript> bms;
    Handle<Canvas> mainCanvas;
    Handle<GameObject> crashHairObject;
    Handle<GameObject> curEffect;
    int curGrade = 0;
    float PixelsPerUnit = 100;
    // The kit popup a tap on the tool opens (its place in the controller's kitPopups); -1: a
    // tap closes any that is open.
    int OpensPopup = -1;
    // Whether a tap on a tool that opens none closes the open popup (the washing tools but the
    // dryer leave it).
    bool TapClosesPopups = true;
    // Played on a tap (none when empty).
    std::string TapSound;
    // Loops while the tool is held, with its effect (EffectList[0]) on: the washing tools.
    std::string LoopSound;
    // The tool to use before this one, set where both are placed ("../Dye"): it shakes when
    // this one is refused.
    Handle<GameObject> WaitsFor;

    // Slot 1: looks up the controller and the canvas, then init().
    void Start() override;
    // Put away mid-use (the table hidden, the tool destroyed, the scene left): its loop ends.
    void OnDisable() override;
    // A drag tool of the styling table can be dragged from the start; the washing tools wait
    // for their turn (the controller switches them) and tap tools are never dragged.
    virtual void init();
    virtual void showEffect() {}
    // The hair piece the tool's sensor held at the drop; valid for this call only. A tool with
    // nothing to do on the hair ends its action at once, which sends it home.
    void runAction(GameObject* crashHairObject) override;
    virtual void runEnd();
    // Held: LoopSound and the effect start; let go: they stop.
    void startParticle() override;
    void stopParticle() override;
    void nextStep() override {}
    // A tap: opens OpensPopup (or closes the open popup, with TapClosesPopups) and plays
    // TapSound.
    void touchEvent() override;
    virtual void closePopup() {}

    // "object/imagesize", "object/animator/on|off"; any other text is an action message.
    void setActionInfo(const std::string& msg);
    void setPlayAni(const std::string& aniName, int Layer, float sp) override;
    void setStopAni(const std::string& aniName, int Layer);
    void AniEnd();
    // Slides g's anchored position to target at Speed canvas units a second, then AniEnd().
    Routine ObjectMove(Handle<GameObject> g, Vec2 target, float Speed);
    // Starts ObjectMove on this tool (one slide at a time: a running one is replaced).
    void startObjectMove(GameObject* g, Vec2 target, float Speed);
    // A slide is under way; its arrival ends the action.
    bool isActing() const override { return bool(moveCo); }
    GameObject* contactPoint() const override;
    void notYet() override;
    GameObject* waitsFor() const override;
    Vec2 getSize() const;
    void changeDrag(bool val);
    void changeDragOpt(bool val);
    // World position to main-canvas units from the canvas centre.
    Vec2 getCanvastoWrold(Vec2 worldPos) const;
    Vec2 getCanvasSize() const;

protected:
    Animator* animator() const;
    DragDrop* dragDrop() const;
    // Plays a sound once on the effect channel.
    static void playOnce(const std::string& clipName);
    // A washing tool's effect (EffectList[0] with its child systems) and LoopSound.
    void startWashing();
    void stopWashing();
    // The end of washing step `step` once all its spots are done: the tool's effect goes, the
    // shake stops, the foam spots start over and the tool can no longer be dragged. The
    // controller, or null while the step is not done.
    MainGameScript* endWashingStep(int step);

    // The start of every action on a hair piece: remember it, hide the contact point, wake
    // the animator.
    void beginAction(GameObject* piece);
    // The zone a hair piece belongs to, or null.
    static HairManagerScript* zoneOf(GameObject* piece);
    // Height in world units of the piece of grade object g (0 without one).
    static float pieceHeight(GameObject* g);
    // Puts the tool at (x of the zone's marker k, y of grade object g).
    void placeAtGrade(HairManagerScript& zone, int k, GameObject* g);
    // Slides the tool down by 100 × a canvas units, one second for a > 1, plays "run".
    void slideDown(float a);
    // The comb and the irons: the action begins at the top of the touched zone's hair, at the
    // zone's first marker; answers the height to slide down (0 without a zone).
    float startAtZoneTop(GameObject* piece);
    // The grade object of the touched piece bounces.
    void bouncePiece() const;

    RoutineHandle moveCo;

private:
    bool washing_ = false;  // its looping sound is on
};

}  // namespace quorvel
