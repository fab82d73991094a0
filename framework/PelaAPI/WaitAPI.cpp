/*
 * Keeps one constant wait object per duration, plus one each for the end of a frame and the end of
 * a physics step.
 */
#include "framework/PelaAPI/WaitAPI.h"

namespace quorvel::PelaAPI {

const std::shared_ptr<const quorvel::EndOfFrame> WaitAPI::EndOfFrame =
    std::make_shared<const quorvel::EndOfFrame>();
const std::shared_ptr<const quorvel::AfterPhysicsStep> WaitAPI::AfterPhysicsStep =
    std::make_shared<const quorvel::AfterPhysicsStep>();
std::unordered_map<float, WaitAPI::TimedWait, WaitAPI::FloatComparer, WaitAPI::FloatComparer>
    WaitAPI::_timeInterval;

WaitAPI::TimedWait WaitAPI::Seconds(float seconds) {
    // The lookup comes before the allocation: a second call with 1.0 gets the pointer made by the
    // first, and that entry stays in the table.
    auto it = _timeInterval.find(seconds);
    if (it != _timeInterval.end()) return it->second;
    auto w = std::make_shared<const WaitSeconds>(WaitSeconds{seconds});
    _timeInterval.emplace(seconds, w);
    return w;
}

}  // namespace quorvel::PelaAPI
