#pragma once
// Shared wait objects, so routines do not make a new one for every wait.

#include "engine/routine/Routine.h"

#include <functional>
#include <memory>
#include <unordered_map>

namespace quorvel::PelaAPI {

class WaitAPI {
public:
    // Keys are equal only when the floats compare equal; no tolerance.
    struct FloatComparer {
        bool operator()(float a, float b) const { return a == b; }
        size_t operator()(float a) const { return std::hash<float>{}(a); }
    };
    using TimedWait = std::shared_ptr<const WaitSeconds>;

    static TimedWait Seconds(float seconds);
    static const std::shared_ptr<const quorvel::EndOfFrame> EndOfFrame;
    static const std::shared_ptr<const quorvel::AfterPhysicsStep> AfterPhysicsStep;
    static size_t cachedCount() { return _timeInterval.size(); }

private:
    static std::unordered_map<float, TimedWait, FloatComparer, FloatComparer> _timeInterval;
};

}  // namespace quorvel::PelaAPI
