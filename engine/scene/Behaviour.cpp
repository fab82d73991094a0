/*
 * Ties a component to the running World, which is told of enabling, destruction and changed passes
 * and whose scheduler runs the routines; without a current World those steps are skipped. Routines
 * are filed under the component's id, so they can be stopped together. A process-wide table,
 * guarded by a mutex, maps each C++ type to its per-frame passes.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace quorvel {

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() {
    if (World* e = World::current()) {
        e->unregisterBehaviour(this);
        e->scheduler().stopAll(id());
    }
}

// The flag changes before the World is told, so isActiveAndEnabled() already gives the new state
// there; setting the same value again notifies nobody.
void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (World* e = World::current()) e->behaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

void Behaviour::FixedUpdate() {}
void Behaviour::Update() {}
void Behaviour::LateUpdate() {}
void Behaviour::OnPostRender() {}

namespace {
// The passes of each behaviour type; a property of the C++ type, so it outlives any one game.
// The entries never move, so behaviours keep pointers to them.
std::mutex gPassesMutex;
// Callers hold gPassesMutex while they use the table.
std::unordered_map<std::type_index, uint8_t>& passTable() {
    static std::unordered_map<std::type_index, uint8_t> table;
    return table;
}
}  // namespace

// A type first met through passesFor() holds kAllPasses, so a later, different declaration updates
// that entry in place and reports it. The mutex is still held during passesChanged(), which must
// not call back into this table.
void Behaviour::declarePasses(const std::type_info& type, uint8_t passes) {
    std::lock_guard<std::mutex> lock(gPassesMutex);
    auto [it, added] = passTable().try_emplace(std::type_index(type), passes);
    if (added || it->second == passes) return;
    it->second = passes;
    if (World* e = World::current()) e->passesChanged();
}

// An undeclared type gets every pass, so none of its hooks is missed. Rehashing an unordered_map
// keeps element addresses, and nothing is erased here.
const uint8_t* Behaviour::passesFor(const std::type_info& type) {
    std::lock_guard<std::mutex> lock(gPassesMutex);
    return &passTable().try_emplace(std::type_index(type), uint8_t(kAllPasses)).first->second;
}

int Behaviour::executionOrder() const {
    return typeInfo() ? typeInfo()->executionOrder() : 0;
}

// Only the object's active state is checked, so a disabled behaviour on an active object can still
// start one.
RoutineHandle Behaviour::startCoroutine(Routine routine, const std::string& name) {
    World* e = World::current();
    if (!e || !gameObject().activeInHierarchy()) return {};  // inactive objects run none
    if (routine && routine.owner() != id()) {
        // Its `this` would not be watched: it could run on after its own component is gone.
        log::error("a routine of another component was started on " + gameObject().name + " (" +
                   name + "); it does not run");
        return {};
    }
    return e->scheduler().start(id(), std::move(routine), name);
}

void Behaviour::stopCoroutine(const RoutineHandle& handle) {
    if (World* e = World::current()) e->scheduler().stop(handle.id());
}

void Behaviour::stopCoroutine(const std::string& name) {
    if (World* e = World::current()) e->scheduler().stopByName(id(), name);
}

void Behaviour::stopAllCoroutines() {
    if (World* e = World::current()) e->scheduler().stopAll(id());
}

// The wait is an ordinary routine of this component: stopping it by name or with
// stopAllCoroutines() cancels the destruction, and on an inactive object it never starts.
void Behaviour::destroyObjectAfter(float seconds, const std::string& name) {
    startCoroutine(destroyObjectLater(seconds), name);
}

Routine Behaviour::destroyObjectLater(float seconds) {
    co_await WaitSeconds{seconds};
    destroy(&gameObject());
}

}  // namespace quorvel
