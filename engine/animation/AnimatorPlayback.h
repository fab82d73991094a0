#pragma once
// The running state of one animator: which state each layer plays and how far it is.
//
// Time: each layer keeps its time unwrapped. normalizedTime() = time / clip length, so a
// looping clip reports loops done + fraction (2.25 in its third loop) and a finished
// non-looping clip reports 1 or more while it holds its last frame. A zero-length clip
// reports 1 at once.
//
// Events fire when the layer's time passes them: in (previous, current]. The first advance
// after a state starts includes its start time, so an event at 0 fires on entry and playing
// at normalised time 1 fires an event at the clip's end, but nothing before it. A looping
// clip fires its events once per loop passed, in time order; a huge step fires at most
// kMaxLoopsPerAdvance loops of them. A layer that does not move (dt 0, speed 0) fires none,
// and its start stays pending until it moves.

#include "engine/animation/AnimatorControllerData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvel {

class AnimatorPlayback {
public:
    static constexpr int kMaxLoopsPerAdvance = 64;

    // Receives what advance() produces. Callbacks may call play() and setSpeed() on the
    // playback that calls them; the playback must outlive the advance() call.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void apply(const std::string& path, AnimProperty property,
                           const CurveValue& value) = 0;
        virtual void event(int layer, const AnimationEventDef& ev) = 0;
        // Reported at the start of the next advance; a restart is an exit then an enter.
        virtual void stateEnter(int /*layer*/, const AnimatorStateDef& /*state*/) {}
        virtual void stateExit(int /*layer*/, const AnimatorStateDef& /*state*/) {}
    };

    // Every layer starts in its default state at time 0.
    explicit AnimatorPlayback(std::shared_ptr<const AnimatorControllerData> data);

    // Starts `state` on `layer` (-1: the first layer that has it) at `normalizedTime`
    // (negative or not finite → 0), restarting it when it already plays. Unknown state or
    // layer → false, nothing changes. A layer started from a callback of advance() moves from
    // the next advance on.
    bool play(const std::string& state, int layer = -1, float normalizedTime = 0);

    // Per layer, in order: time += dt × speed × state speed; curves applied (a finished
    // non-looping clip at its last frame); then the events passed.
    void advance(float dt, Sink& sink);

    void setSpeed(float s) { speed_ = s > 0 ? s : 0; }  // NaN → 0 too
    float speed() const { return speed_; }

    int layerCount() const { return static_cast<int>(layers_.size()); }
    int layerIndex(const std::string& name) const;  // -1 when absent
    // "" and nullptr for a layer that does not exist.
    const std::string& currentState(int layer) const;
    const AnimatorStateDef* currentStateDef(int layer) const;
    float normalizedTime(int layer) const;
    std::vector<std::string> clipNames() const;                 // every clip of the controller
    std::vector<const AnimationClipDef*> currentClips() const;  // one per layer, layer 0 first
    const AnimatorControllerData& data() const { return *data_; }

private:
    struct Layer {
        int state = 0;
        double loops = 0;  // whole loops done (looping clips only)
        double local = 0;  // time within the loop; unclamped for non-looping clips
        bool startPending = true;
        uint64_t generation = 1;  // bumped by every play()
        uint64_t generationAtAdvance = 0;
        uint64_t reportedGeneration = 0;  // the entry last reported to the sink
        int reportedState = -1;
    };

    const AnimatorLayerDef& layerDef(size_t i) const { return data_->layers[i]; }
    const AnimatorStateDef& stateDef(size_t i, int state) const {
        return data_->layers[i].states[static_cast<size_t>(state)];
    }
    bool reportTransition(size_t i, Sink& sink);
    void fireEvents(size_t i, const AnimationClipDef& clip, double prevLoops, double prevLocal,
                    bool includeStart, Sink& sink);

    std::shared_ptr<const AnimatorControllerData> data_;
    std::vector<Layer> layers_;
    float speed_ = 1;
};

}  // namespace quorvel
