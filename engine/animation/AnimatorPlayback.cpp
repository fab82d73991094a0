/*
 * Moves each layer of an animator through its clip, hands the sampled curve values to a sink and
 * fires the events the step has passed. play() only rewrites a layer's record and raises its
 * generation; the sink hears of the change in the next advance(), through reportTransition().
 * Within advance() a layer goes through transition, time, curves and events, in that order. Since
 * a sink callback may call play(), the generation is compared after each one, and the rest of that
 * layer's work is dropped once it differs.
 */
#include "engine/animation/AnimatorPlayback.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// currentState() returns a reference, so the empty answer needs an object that outlives the call.
const std::string kNoName;

// Turns a null controller into one with no layers, so data_ can be dereferenced everywhere without
// a check.
std::shared_ptr<const AnimatorControllerData> orEmpty(
    std::shared_ptr<const AnimatorControllerData> d) {
    return d ? std::move(d) : std::make_shared<const AnimatorControllerData>();
}

// A looping clip of length 0 counts as non-looping, because wrapping divides by the length.
bool loops(const AnimationClipDef& clip) {
    return clip.loop && clip.length > 0;
}

}  // namespace

// layers_ is sized from data_, so data_ has to stay declared before it in the class.
AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorControllerData> data)
    : data_(orEmpty(std::move(data))), layers_(data_->layers.size()) {
    for (size_t i = 0; i < layers_.size(); ++i)
        layers_[i].state = layerDef(i).defaultState;
}

bool AnimatorPlayback::play(const std::string& state, int layer, float normalizedTime) {
    size_t li = 0;
    int si = -1;
    if (layer == -1) {
        for (size_t i = 0; i < layers_.size() && si < 0; ++i) {
            li = i;
            si = layerDef(i).findState(state);
        }
    } else if (layer >= 0 && static_cast<size_t>(layer) < layers_.size()) {
        li = static_cast<size_t>(layer);
        si = layerDef(li).findState(state);
    }
    // Nothing has been written up to here, so a failed lookup leaves the layer as it was.
    if (si < 0) return false;

    double n = std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime : 0.0;
    const AnimationClipDef& clip = data_->clipOf(stateDef(li, si));
    double len = clip.length;
    Layer& L = layers_[li];
    L.state = si;
    // Splits the normalised time into whole loops and a rest in seconds: 2.25 on a 2 second clip
    // gives loops 2 and local 0.5.
    if (loops(clip)) {
        L.loops = std::floor(n);
        L.local = std::min((n - L.loops) * len, len);
        if (L.local >= len) {  // rounding
            L.local = 0;
            L.loops += 1;
        }
    } else {
        L.loops = 0;
        L.local = n * len;
    }
    L.startPending = true;
    ++L.generation;
    return true;
}

// Tells the sink about a play() it has not heard of yet. Returns false when a callback started yet
// another state, in which case the caller must leave the layer alone for this advance.
bool AnimatorPlayback::reportTransition(size_t i, Sink& sink) {
    Layer& L = layers_[i];
    if (L.reportedGeneration == L.generation) return true;
    uint64_t gen = L.generation;
    int layer = static_cast<int>(i);
    if (L.reportedState >= 0) {
        int old = L.reportedState;
        // Cleared before the callback, so that a play() from stateExit() does not make the next
        // advance report the same exit twice.
        L.reportedState = -1;
        sink.stateExit(layer, stateDef(i, old));
        if (L.generation != gen) return false;  // replaced again: reported next advance
    }
    // Recorded before stateEnter() runs: if that callback calls play(), the next advance still
    // owes this state an exit.
    L.reportedState = L.state;
    L.reportedGeneration = gen;
    sink.stateEnter(layer, stateDef(i, L.state));
    return L.generation == gen;
}

void AnimatorPlayback::advance(float dt, Sink& sink) {
    double frame = dt > 0 ? dt : 0.0;  // NaN → 0 too
    // Taken for all layers before the first callback can run; otherwise a later layer started by
    // an earlier one could not be told apart.
    for (Layer& L : layers_)
        L.generationAtAdvance = L.generation;

    for (size_t i = 0; i < layers_.size(); ++i) {
        Layer& L = layers_[i];
        // Started by a callback of an earlier layer during this advance: moves next time.
        if (L.generation != L.generationAtAdvance) continue;
        if (!reportTransition(i, sink)) continue;

        const AnimatorStateDef& state = stateDef(i, L.state);
        const AnimationClipDef& clip = data_->clipOf(state);
        double len = clip.length;
        double step = frame * speed_ * state.speed;
        double prevLoops = L.loops, prevLocal = L.local;
        // A state speed of zero or below also ends up here with no step: the layer holds its time,
        // its curves are still applied, and no events fire.
        if (step > 0) {
            L.local += step;
            if (loops(clip) && L.local >= len) {
                // With length 2, local 1.5 and a step of 3, local becomes 4.5, which is 2 wraps
                // and a rest of 0.5.
                double wraps = std::floor(L.local / len);
                L.local -= wraps * len;
                L.loops += wraps;
                if (L.local >= len) {  // rounding
                    L.local -= len;
                    L.loops += 1;
                }
                if (L.local < 0) L.local = 0;
            }
        }

        // Only the sample time is held at the clip's end. L.local itself runs on, which lets
        // normalizedTime() go past 1.
        float sampleAt = static_cast<float>(loops(clip) ? L.local : std::min(L.local, len));
        uint64_t gen = L.generation;
        for (const AnimationCurveDef& curve : clip.curves) {
            sink.apply(curve.path, curve.property, evaluate(curve, sampleAt));
            if (L.generation != gen) break;
        }
        if (step > 0 && L.generation == gen) {
            bool includeStart = L.startPending;
            // Cleared before the events fire, because a play() from an event sets it again for the
            // new state and that must survive.
            L.startPending = false;
            fireEvents(i, clip, prevLoops, prevLocal, includeStart, sink);
        }
    }
}

void AnimatorPlayback::fireEvents(size_t i, const AnimationClipDef& clip, double prevLoops,
                                  double prevLocal, bool includeStart, Sink& sink) {
    if (clip.events.empty()) return;
    Layer& L = layers_[i];
    uint64_t gen = L.generation;
    int layer = static_cast<int>(i);
    double len = clip.length;

    // Fires the events of one pass over the clip whose time lies in (lo, hi], or [lo, hi].
    // Returns false once a callback replaced the state.
    auto pass = [&](double lo, bool loInclusive, double hi) {
        for (const AnimationEventDef& ev : clip.events) {
            double t = ev.time;
            // Relies on the events being sorted by time.
            if (t > hi) break;
            if (t < lo || (t == lo && !loInclusive)) continue;
            sink.event(layer, ev);
            if (L.generation != gen) return false;
        }
        return true;
    };

    if (!loops(clip)) {
        // Once the previous time is at or past the end, the range is (len, len] and therefore
        // empty, so an event at the end does not repeat while the last frame is held.
        pass(std::min(prevLocal, len), includeStart, std::min(L.local, len));
        return;
    }
    // One pass per loop touched; past the cap the middle loops are skipped, the last is not.
    double span = L.loops - prevLoops;
    // The span is compared as a double first, since a huge one would not fit the int cast. Going
    // from 1.5 in loop 0 to 0.5 in loop 2 of a 2 second clip has span 2 and makes 3 passes: (1.5,
    // 2], [0, 2] and [0, 0.5].
    int passes = span > kMaxLoopsPerAdvance ? kMaxLoopsPerAdvance + 1 : static_cast<int>(span) + 1;
    double local = L.local;
    for (int j = 0; j < passes; ++j) {
        bool first = j == 0;
        if (!pass(first ? prevLocal : 0.0, first ? includeStart : true,
                  j == passes - 1 ? local : len))
            return;
    }
}

// The first layer wins when a name occurs twice.
int AnimatorPlayback::layerIndex(const std::string& name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layerDef(i).name == name) return static_cast<int>(i);
    return -1;
}

const AnimatorStateDef* AnimatorPlayback::currentStateDef(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return nullptr;
    return &stateDef(static_cast<size_t>(layer), layers_[static_cast<size_t>(layer)].state);
}

const std::string& AnimatorPlayback::currentState(int layer) const {
    const AnimatorStateDef* s = currentStateDef(layer);
    return s ? s->name : kNoName;
}

float AnimatorPlayback::normalizedTime(int layer) const {
    const AnimatorStateDef* s = currentStateDef(layer);
    if (!s) return 0;
    const Layer& L = layers_[static_cast<size_t>(layer)];
    double len = data_->clipOf(*s).length;
    // Matches a finished clip and keeps the division below away from zero.
    if (len <= 0) return 1;
    return static_cast<float>(L.loops + L.local / len);
}

std::vector<std::string> AnimatorPlayback::clipNames() const {
    std::vector<std::string> names;
    names.reserve(data_->clips.size());
    for (const AnimationClipDef& c : data_->clips)
        names.push_back(c.name);
    return names;
}

// The pointers lead into the controller data, so they are good only while something keeps that
// data alive.
std::vector<const AnimationClipDef*> AnimatorPlayback::currentClips() const {
    std::vector<const AnimationClipDef*> clips;
    clips.reserve(layers_.size());
    for (size_t i = 0; i < layers_.size(); ++i)
        clips.push_back(&data_->clipOf(stateDef(i, layers_[i].state)));
    return clips;
}

}  // namespace quorvel
