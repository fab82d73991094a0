#pragma once
// Base of every component that takes part in the frame. Hooks run in the order documented in
// engine/runtime/Engine.h; override only the ones a component needs.
//
// The per-frame hooks (FixedUpdate, Update, LateUpdate, OnPostRender) of this base class are
// empty. Which of them a type overrides is worked out from the type itself when it is
// registered or added from code, and a type visits only the passes it has a hook for: a frame
// costs what really runs, nothing needs declaring, and an override may call the base version.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace quorvel {

class Collider2D;
struct PointerEventData;

class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // enabled and its object active in the hierarchy of a live scene
    bool isActiveAndEnabled() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPostRender();
    // A requested scene change could not complete (the error is logged once); the old scene
    // stays. Sent to every active behaviour.
    virtual void OnSceneLoadFailed(const std::string& /*sceneName*/) {}
    // 2D triggers: `other` is the collider of the other object.
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnParticleTrigger() {}
    // Pointer handlers (UI event system).
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnDrop(PointerEventData&) {}
    // Which pointer handlers this component has; the event system asks before sending.
    virtual bool handlesPointer() const { return false; }

    // Timed routines: run until their first wait at once, then resume at frame points.
    RoutineHandle startCoroutine(Routine routine, const std::string& name = "");
    void stopCoroutine(const RoutineHandle& handle);
    void stopCoroutine(const std::string& name);
    void stopAllCoroutines();
    // Removes this component's object after `seconds` of game time, in a routine of `name`.
    void destroyObjectAfter(float seconds, const std::string& name);

    int executionOrder() const;
    uint64_t creationSeq() const { return seq_; }
    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }

    // The passes a behaviour can sit out, one bit each.
    enum Pass : uint8_t {
        kFixedUpdatePass = 1,
        kUpdatePass = 2,
        kLateUpdatePass = 4,
        kPostRenderPass = 8,
        kAllPasses = 15
    };
    // Whether this behaviour's type takes part in `pass`.
    bool takesPart(Pass pass) const { return !passes_ || (*passes_ & pass) != 0; }

    // The passes of type T: those whose hook T (or a base between) overrides. A hook hidden
    // from here (declared protected or private in T) is an override too.
    template <class T>
    static constexpr uint8_t passesOf() {
        using Base = void (Behaviour::*)();
        uint8_t m = 0;
        if constexpr (requires { &T::FixedUpdate; }) {
            if (!std::is_same_v<decltype(&T::FixedUpdate), Base>) m |= kFixedUpdatePass;
        } else {
            m |= kFixedUpdatePass;
        }
        if constexpr (requires { &T::Update; }) {
            if (!std::is_same_v<decltype(&T::Update), Base>) m |= kUpdatePass;
        } else {
            m |= kUpdatePass;
        }
        if constexpr (requires { &T::LateUpdate; }) {
            if (!std::is_same_v<decltype(&T::LateUpdate), Base>) m |= kLateUpdatePass;
        } else {
            m |= kLateUpdatePass;
        }
        if constexpr (requires { &T::OnPostRender; }) {
            if (!std::is_same_v<decltype(&T::OnPostRender), Base>) m |= kPostRenderPass;
        } else {
            m |= kPostRenderPass;
        }
        return m;
    }
    // Records the passes of T for every behaviour of that type (the registry and addComponent
    // call it; a type never recorded takes part in every pass).
    template <class T>
    static void declarePasses() {
        declarePasses(typeid(T), passesOf<T>());
    }
    static void declarePasses(const std::type_info& type, uint8_t passes);
    // The passes recorded for a type, shared by its behaviours (kAllPasses when none were).
    static const uint8_t* passesFor(const std::type_info& type);

private:
    Routine destroyObjectLater(float seconds);
    friend class Engine;  // drives the lifecycle (engine/runtime)
    friend class GameObject;
    const uint8_t* passes_ = nullptr;  // shared by every behaviour of the same type
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledHookCalled_ = false;  // OnEnable ran and OnDisable has not yet
    uint64_t enabledFrame_ = 0;       // the frame whose Start step it was enabled after
    bool destroyHookCalled_ = false;
    uint64_t seq_ = 0;
};

}  // namespace quorvel
