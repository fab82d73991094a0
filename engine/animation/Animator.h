#pragma once
// Plays animator controllers on a scene object: curves move its transform and its children's,
// events call registered methods by name on every component of the object.

#include "engine/animation/AnimatorControllerData.h"
#include "engine/animation/AnimatorPlayback.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvel {

class Animator;

// Behaviour attached to an animator state, told when the state is entered and left.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, int /*layer*/) {}

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static void registerType(const std::string& name, Factory f);
    static const Factory* find(const std::string& name);
    template <class T>
    static void registerType(const std::string& name) {
        registerType(name,
                     [] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>()); });
    }
};

// A controller named in a data file ("Transition" → resources/animations/Transition.json).
struct AnimatorController {
    std::string name;
    std::shared_ptr<const AnimatorControllerData> data;
    explicit operator bool() const { return data != nullptr; }
};
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Loads (cached) and checks that every event method and state behaviour is known.
AnimatorControllerPtr loadController(const std::string& name, DataError& err);

template <>
struct FieldCodec<AnimatorControllerPtr> {
    static bool read(AnimatorControllerPtr& out, const Json& j, LoadContext& ctx,
                     const std::string& path);
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool isName(const std::string& n) const { return name == n; }
};

class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;

    AnimatorControllerPtr controller;
    float speed = 1;

    // Plays `state` from `normalizedTime` (0 = its start) on `layer`, or on the first layer
    // that has it when layer is -1. False when no layer has it.
    bool play(const std::string& state, int layer = -1, float normalizedTime = 0);
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    std::vector<const AnimationClipDef*> currentClips() const;
    std::vector<std::string> clipNames() const;
    int layerCount() const;
    bool hasState(const std::string& state) const;

    // Step 8: moves time on and applies curves and events.
    void advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    class Sink;
    void ensurePlayback();
    std::unique_ptr<AnimatorPlayback> playback_;
    AnimatorControllerPtr built_;
    std::map<std::string, Handle<GameObject>> targets_;
    std::map<std::pair<int, int>, std::vector<std::unique_ptr<StateMachineBehaviour>>>
        stateBehaviours_;
};

class World;
void installAnimation(World& engine);

}  // namespace quorvel
