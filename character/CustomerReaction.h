#pragma once
// The customer's reactions: short skeleton animations ("react_" + name) played on a track of
// their own over whatever the figure plays on track 0, each with a voice ("voice_" + name).
// A reaction fades in and out over the idle, never replaces it, and never holds up play: it is
// only a look. A tap on the figure itself makes her giggle.
//
// Reactions: "relax" (eyes shut and a smile: shampoo), "giggle" (shower, a tap), "squint"
// (the dryer's wind), "surprise" (a cut), "delight" (growth, a new colour, an accessory, an
// iron), "mirror" (a look at herself at the ending).

#include "engine/scene/Behaviour.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <string>

namespace quorvel {

class CustomerReaction : public Behaviour {
public:
    int track = 1;       // the overlay track; track 0 is the figure's own animation
    float fade = 0.15f;  // seconds to blend in at the start and out at the end
    std::string tapReaction = "giggle";
    bool reactToTaps = true;

    // Plays a reaction. The one already playing is not restarted: a washing reaction asked for
    // again is kept going over its repeating middle (a tool rubbing on keeps her relaxed
    // instead of stuttering). Another reaction takes over, blending from the one it replaces.
    // Unknown names do nothing.
    void react(const std::string& name);
    // The reaction playing now, or "".
    std::string playing() const;

    void Awake() override;
    void Update() override;

    // The figure's drawn pictures contain the screen point.
    bool figureAt(Vec2 screen) const;

private:
    SkeletonAnimation* figure() const;
    Handle<SkeletonAnimation> figure_;
    std::string playing_;
    float fromAlpha_ = 0;  // how much showed of what the reaction replaced
    float sustain_ = 0;    // seconds left of being kept in the repeating middle
};

}  // namespace quorvel
