#pragma once
// What the salon's drag and drop and controller ask of the tool on the same object. The tool
// base implements it; the salon never needs to know which tool it holds.

#include <string>

namespace quorvel {

class GameObject;

class KitTool {
public:
    // A tap on a tool that is not dragged.
    virtual void touchEvent() = 0;
    virtual void startParticle() = 0;
    virtual void stopParticle() = 0;
    // Plays a state of the tool's own animator.
    virtual void setPlayAni(const std::string& aniName, int Layer, float sp) = 0;
    // The tool is home after a turn: it checks whether the step is done.
    virtual void nextStep() = 0;
    // The hair piece under the tool's sensor at the drop; valid for this call only.
    virtual void runAction(GameObject* crashHairObject) = 0;
    // A slide is under way; its arrival ends the action.
    virtual bool isActing() const = 0;
    // The point of the tool that touches the hair (null without one).
    virtual GameObject* contactPoint() const = 0;
    // A gentle "not yet": the tool wiggles and makes a soft sound (used or dropped out of turn).
    virtual void notYet() = 0;
    // The tool to use before this one (the dye bottle for the comb), or null: when this one is
    // refused, that one shakes.
    virtual GameObject* waitsFor() const = 0;

protected:
    ~KitTool() = default;
};

}  // namespace quorvel
