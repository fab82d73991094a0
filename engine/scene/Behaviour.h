#pragma once
// Base of every component that takes part in the frame. Hooks run in the order documented in
// engine/runtime/Engine.h; override only the ones a component needs.
//
// The per-frame hooks (FixedUpdate, Update, LateUpdate, OnPostRender) of this base class are
// empty and, the first time one runs, tell the engine that the behaviour's type has no such
// hook: from then on no behaviour of that type is visited in that pass. So a frame costs what
// really runs, and nothing needs declaring. An override never calls these base versions.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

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
    // Whether this behaviour's type still takes part in `pass` (all do until found out).
    bool takesPart(Pass pass) const { return !passes_ || (*passes_ & pass) != 0; }

private:
    Routine destroyObjectLater(float seconds);
    friend class Engine;  // drives the lifecycle (engine/runtime)
    friend class GameObject;
    void sitOut(Pass pass);
    uint8_t* passes_ = nullptr;  // shared by every behaviour of the same type, owned by the engine
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledHookCalled_ = false;  // OnEnable ran and OnDisable has not yet
    uint64_t enabledFrame_ = 0;       // the frame whose Start step it was enabled after
    bool destroyHookCalled_ = false;
    uint64_t seq_ = 0;
};

}  // namespace quorvel
