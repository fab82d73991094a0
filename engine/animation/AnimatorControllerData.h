#pragma once
// An animator controller as loaded from resources/animations/NAME.json: layers of states, and
// the clips they play. Shared, read-only, by every animator that uses the file.

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvel {

struct AnimationEventDef {
    enum class Arg { None, String, Int, Float };

    float time = 0;
    std::string method;  // called on every component of the animator's object that has it
    Arg arg = Arg::None;
    std::string stringValue;
    int intValue = 0;
    float floatValue = 0;
};

struct AnimationClipDef {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationCurveDef> curves;
    std::vector<AnimationEventDef> events;  // by time; equal times keep file order
};

struct AnimatorStateDef {
    std::string name;
    int clip = 0;  // index into AnimatorControllerData::clips
    float speed = 1;
    std::vector<std::string> behaviours;  // type names, resolved by whoever builds the animator
};

struct AnimatorLayerDef {
    std::string name;
    std::vector<AnimatorStateDef> states;
    int defaultState = 0;

    int findState(const std::string& name) const;  // -1 when absent
};

struct AnimatorControllerData {
    std::vector<AnimatorLayerDef> layers;
    std::vector<AnimationClipDef> clips;  // by name

    int findClip(const std::string& name) const;  // -1 when absent
    const AnimationClipDef& clipOf(const AnimatorStateDef& state) const {
        return clips[static_cast<size_t>(state.clip)];
    }
};

// Validates the whole document; on failure returns nullptr and fills err with the file, the
// JSON path and what was expected.
std::shared_ptr<const AnimatorControllerData> loadAnimatorController(const Json& doc,
                                                                     const std::string& file,
                                                                     DataError& err);
std::shared_ptr<const AnimatorControllerData> loadAnimatorControllerFile(
    const std::string& path, const std::string& displayName, DataError& err);

}  // namespace quorvel
