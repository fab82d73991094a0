#pragma once
// The frame steps a module adds to the engine's frame (UI events, animators, skeletons,
// rendering); the step numbers are the frame order written in engine/runtime/Engine.h.

#include <functional>
#include <vector>

namespace quorvel {

struct FrameHooks {
    std::vector<std::function<void()>> layout;        // after step 2, before steps 5 and 10
    std::function<void(float)> physicsStep;           // step 4: one physics step with its calls
    std::vector<std::function<void()>> afterPhysics;  // step 4: particle trigger reports
    std::function<void()> uiEvents;                   // step 5
    std::vector<std::function<void(float)>> animate;  // step 8: animators, skeletons, particles
    std::function<void()> render;                     // step 10
    std::vector<std::function<void()>> endOfFrame;    // after step 10: settings flush, audio
    std::vector<std::function<void()>> shutdown;      // after the scenes are gone
};

}  // namespace quorvel
