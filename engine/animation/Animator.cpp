/*
 * Loads animator controllers by name and plays them on scene objects. installAnimation adds an
 * engine hook that advances the enabled animators in a shared live list; advance hands the
 * playback a Sink, which writes curve values to target objects, sends events as messages and runs
 * state behaviours. The playback is built from the controller field on demand and rebuilt when
 * that field changes. Behaviour types must be registered before a controller that names them is
 * loaded, or the load fails.
 */
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace quorvel {

namespace {
std::map<std::string, StateMachineBehaviour::Factory>& stateTypes() {
    static std::map<std::string, StateMachineBehaviour::Factory> m;
    return m;
}
// Holds ids rather than pointers; the animate hook resolves each one just before use.
std::vector<ObjectId>& liveAnimators() {
    static std::vector<ObjectId> list;
    return list;
}
std::map<std::string, AnimatorControllerPtr>& controllerCache() {
    static std::map<std::string, AnimatorControllerPtr> cache;
    return cache;
}
}  // namespace

void StateMachineBehaviour::registerType(const std::string& name, Factory f) {
    stateTypes()[name] = std::move(f);
}

const StateMachineBehaviour::Factory* StateMachineBehaviour::find(const std::string& name) {
    auto it = stateTypes().find(name);
    return it == stateTypes().end() ? nullptr : &it->second;
}

AnimatorControllerPtr loadController(const std::string& name, DataError& err) {
    // Only controllers that pass the checks below are stored, so a name that failed goes through
    // loading again on the next call.
    auto it = controllerCache().find(name);
    if (it != controllerCache().end()) return it->second;
    World* e = World::current();
    if (!e) {
        err = {name, "", "no running engine"};
        return nullptr;
    }
    std::string file = "animations/" + name + ".json";
    auto doc = e->resources().json(file, err);
    if (!doc) return nullptr;
    auto data = loadAnimatorController(*doc, file, err);
    if (!data) return nullptr;
    // Names the clips use must mean something to the game.
    for (size_t l = 0; l < data->layers.size(); ++l)
        for (size_t s = 0; s < data->layers[l].states.size(); ++s)
            for (size_t b = 0; b < data->layers[l].states[s].behaviours.size(); ++b) {
                const std::string& type = data->layers[l].states[s].behaviours[b];
                if (!StateMachineBehaviour::find(type)) {
                    // The error points at the exact place in the document, for example
                    // /layers/0/states/2/behaviours/0/type.
                    err = {file,
                           "/layers/" + std::to_string(l) + "/states/" + std::to_string(s) +
                               "/behaviours/" + std::to_string(b) + "/type",
                           "unknown state behaviour \"" + type + "\""};
                    return nullptr;
                }
            }
    // This only proves that some component type has the method. The animator's own object may
    // still lack a receiver, which shows up as a log line when the event fires.
    for (const AnimationClipDef& clip : data->clips)
        for (size_t i = 0; i < clip.events.size(); ++i)
            if (!e->registry().anyTypeHasMethod(clip.events[i].method)) {
                err = {file, "/clips/" + clip.name + "/events/" + std::to_string(i) + "/method",
                       "no component type has a method \"" + clip.events[i].method + "\""};
                return nullptr;
            }
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    c->data = std::move(data);
    controllerCache()[name] = c;
    return c;
}

bool FieldCodec<AnimatorControllerPtr>::read(AnimatorControllerPtr& out, const Json& j,
                                             LoadContext& ctx, const std::string& path) {
    // A JSON null is a valid way to say "no controller": the field is cleared and the read
    // succeeds.
    if (j.is_null()) return out.reset(), true;
    if (!j.is_string()) return ctx.fail(path, "expected an animator controller name");
    DataError err;
    out = loadController(j.get<std::string>(), err);
    if (!out) {
        if (err.kind == DataError::Kind::MissingFile)
            return ctx.fail(path, "no animator controller \"" + j.get<std::string>() + "\"");
        return ctx.fail(
            path, "animator controller \"" + j.get<std::string>() + "\" is invalid: " + err.str());
    }
    return true;
}

// Applies what the playback produces during one advance. A new one is built for each call, so
// anything that must last between frames, such as resolved targets and behaviour instances, lives
// in the Animator.
class Animator::Sink : public AnimatorPlayback::Sink {
public:
    explicit Sink(Animator& a) : a_(a) {}

    GameObject* target(const std::string& path) {
        if (path.empty()) return &a_.gameObject();
        auto it = a_.targets_.find(path);
        // An empty handle counts as unresolved, so the path is searched again on the next use. A
        // child that appears later is therefore picked up, at the cost of a search per call while
        // it is absent.
        if (it != a_.targets_.end() && it->second) return it->second.get();
        Transform* t = a_.transform().find(path);
        GameObject* go = t ? &t->gameObject() : nullptr;
        a_.targets_[path] = Handle<GameObject>(go);
        return go;
    }

    void apply(const std::string& path, AnimProperty property, const CurveValue& v) override {
        GameObject* go = target(path);
        if (!go) return;
        Transform& t = go->transform();
        switch (property) {
            case AnimProperty::Position:
                t.setLocalPosition(v.vec3(t.localPosition().z));
                break;
            case AnimProperty::AnchoredPosition:
                // Rect properties have no effect on an object whose transform is not a
                // RectTransform.
                if (auto* rt = dynamic_cast<RectTransform*>(&t)) rt->anchoredPosition = v.vec2();
                break;
            case AnimProperty::SizeDelta:
                if (auto* rt = dynamic_cast<RectTransform*>(&t)) rt->sizeDelta = v.vec2();
                break;
            case AnimProperty::LocalScale:
                t.setLocalScale(v.vec3(t.localScale().z));
                break;
            case AnimProperty::Rotation:
                t.setLocalRotation(v.scalar());
                break;
            case AnimProperty::Color: {
                Color c{v[0], v[1], v[2], v.count >= 4 ? v[3] : 1.0f};
                if (auto* sr = go->getComponent<SpriteRenderer>())
                    sr->color = c;
                else if (auto* g = go->getComponent<Graphic>())
                    g->color = c;
                break;
            }
            // The first component found takes the value. With both a CanvasGroup and a Graphic,
            // the group's alpha changes and the graphic's own colour stays untouched.
            case AnimProperty::Alpha:
                if (auto* cg = go->getComponent<CanvasGroup>())
                    cg->alpha = v.scalar();
                else if (auto* sr = go->getComponent<SpriteRenderer>())
                    sr->color.a = v.scalar();
                else if (auto* g = go->getComponent<Graphic>())
                    g->color.a = v.scalar();
                break;
            case AnimProperty::Active:
                // Loaded keys hold exactly 0 or 1 and are never blended, so 0.5 just separates the
                // two.
                go->setActive(v.scalar() >= 0.5f);
                break;
        }
    }

    void event(int, const AnimationEventDef& ev) override {
        GameObject& go = a_.gameObject();
        int n = 0;
        switch (ev.arg) {
            case AnimationEventDef::Arg::None:
                n = go.sendMessage(ev.method);
                break;
            case AnimationEventDef::Arg::String:
                n = go.sendMessage(ev.method, ev.stringValue);
                break;
            case AnimationEventDef::Arg::Int:
                n = go.sendMessage(ev.method, ev.intValue);
                break;
            case AnimationEventDef::Arg::Float:
                n = go.sendMessage(ev.method, ev.floatValue);
                break;
        }
        if (n == 0)
            log::info("animation event " + ev.method + " on " + go.name + " has no receiver");
    }

    void stateEnter(int layer, const AnimatorStateDef& state) override { call(layer, state, true); }
    void stateExit(int layer, const AnimatorStateDef& state) override { call(layer, state, false); }

private:
    void call(int layer, const AnimatorStateDef& state, bool enter) {
        if (state.behaviours.empty()) return;
        const auto& states = a_.controller->data->layers[size_t(layer)].states;
        // The index comes from pointer subtraction, so `state` must refer to an element of this
        // layer's own vector, not to a copy.
        int idx = int(&state - states.data());
        // Instances are made the first time a state is entered or left and then reused, so a
        // behaviour can keep data between visits until the controller changes.
        auto& list = a_.stateBehaviours_[{layer, idx}];
        if (list.empty())
            for (const std::string& type : state.behaviours)
                if (auto* f = StateMachineBehaviour::find(type)) list.push_back((*f)());
        for (auto& b : list) {
            if (enter)
                b->OnStateEnter(a_, layer);
            else
                b->OnStateExit(a_, layer);
        }
    }
    Animator& a_;
};

Animator::Animator() = default;

Animator::~Animator() {
    auto& list = liveAnimators();
    // Erasing an id that OnDisable has already removed changes nothing.
    list.erase(std::remove(list.begin(), list.end(), id()), list.end());
}

void Animator::ensurePlayback() {
    // Returns early when the controller is unchanged and is either already playing or null.
    // Otherwise the cached targets and behaviours go too, since the behaviours are keyed by layer
    // and state indices of the old controller.
    if (built_ == controller && (playback_ || !controller)) return;
    built_ = controller;
    targets_.clear();
    stateBehaviours_.clear();
    playback_ = controller ? std::make_unique<AnimatorPlayback>(controller->data) : nullptr;
}

void Animator::Awake() {
    ensurePlayback();
}

void Animator::OnEnable() {
    auto& list = liveAnimators();
    // A second entry for the same id would advance the animator twice per frame.
    if (std::find(list.begin(), list.end(), id()) == list.end()) list.push_back(id());
}

void Animator::OnDisable() {
    auto& list = liveAnimators();
    list.erase(std::remove(list.begin(), list.end(), id()), list.end());
}

bool Animator::play(const std::string& state, int layer, float normalizedTime) {
    // Lets play work before Awake has run, or right after the controller field was reassigned.
    ensurePlayback();
    if (!playback_) return false;
    bool ok = playback_->play(state, layer, normalizedTime);
    if (!ok) log::info("animator on " + gameObject().name + " has no state " + state);
    return ok;
}

// Gives default info when there is no playback or the layer is out of range. Being const, it does
// not rebuild: after the controller is reassigned it describes the old playback until play or
// advance runs.
AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!playback_ || layer < 0 || layer >= playback_->layerCount()) return info;
    info.name = playback_->currentState(layer);
    info.normalizedTime = playback_->normalizedTime(layer);
    if (const AnimatorStateDef* s = playback_->currentStateDef(layer)) {
        const AnimationClipDef& c = playback_->data().clipOf(*s);
        info.length = c.length;
        info.loop = c.loop;
    }
    return info;
}

std::vector<const AnimationClipDef*> Animator::currentClips() const {
    return playback_ ? playback_->currentClips() : std::vector<const AnimationClipDef*>{};
}

std::vector<std::string> Animator::clipNames() const {
    return playback_ ? playback_->clipNames() : std::vector<std::string>{};
}

int Animator::layerCount() const {
    return playback_ ? playback_->layerCount() : 0;
}

// Reads the controller field, not the playback, so it sees a newly assigned controller at once.
bool Animator::hasState(const std::string& state) const {
    if (!controller) return false;
    for (auto& l : controller->data->layers)
        if (l.findState(state) >= 0) return true;
    return false;
}

void Animator::advance(float dt) {
    ensurePlayback();
    if (!playback_) return;
    // Copied on each step so that a change to the public field takes effect on the next advance.
    playback_->setSpeed(speed);
    Sink sink(*this);
    playback_->advance(dt, sink);
}

void installAnimation(World& engine) {
    // Must run before animators are enabled: one already listed would be dropped and not advance
    // until enabled again. Registered behaviour types are kept.
    liveAnimators().clear();
    controllerCache().clear();
    engine.hooks().animate.push_back([](float dt) {
        // Works on a copy because events and active curves can enable or disable animators during
        // the pass, which edits the live list. One enabled midway gets its first advance in the
        // next pass.
        std::vector<ObjectId> ids = liveAnimators();
        for (ObjectId id : ids) {
            auto* a = dynamic_cast<Animator*>(static_cast<Component*>(Object::resolve(id)));
            if (a && a->isActiveAndEnabled()) a->advance(dt);
        }
    });
}

}  // namespace quorvel
