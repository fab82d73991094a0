/*
 * Drives the game: each call of frame advances the clocks and runs scene changes, component hooks,
 * physics steps, routines, rendering and destructions in a fixed order. Registered components sit
 * in behaviours_, from which rebuildPassLists derives an id list per pass; forEachBehaviour walks
 * a copy of such a list and resolves each id again, as hooks may create or destroy components.
 * Objects belong to the active scene, which a load replaces, or to the survivors, which outlast
 * it. Requests to destroy or to load are mostly just recorded, and take effect in flushDestroys
 * and completeSceneChange.
 */
#include "engine/runtime/Engine.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/JobService.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/DataPackages.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/PictureWarmup.h"
#include "engine/runtime/ScenePrefetch.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/settings/Settings.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace quorvel {

namespace {
Engine* gEngine = nullptr;

// Depth-first, parents before children.
void collectTree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (auto& c : root->children())
        collectTree(c.get(), out);
}
}  // namespace

// A requested scene change waiting for completeSceneChange. There is at most one, as a later
// request replaces it.
struct Engine::PendingLoad {
    std::string name;
    std::unique_ptr<ScenePrefetch> async;  // null: read at step 2 of the next frame
    bool asyncOnceHere = false;            // read on a worker once the scene's data is here
};

Engine* Engine::current() {
    return gEngine;
}

Engine::Engine(Registry& registry, Options options)
    : registry_(registry), options_(std::move(options)) {
    gEngine = this;
    setCurrent(this);
    seedRandom(options_.seed);
    Registry::setCurrent(&registry_);
    Scheduler::setCurrent(&scheduler_);
    jobs_ = makeJobService(options_.inlineJobs);
    settings_ = std::make_unique<Settings>(
        options_.dataDir.empty() ? std::string() : options_.dataDir + "/settings.json");
    resources_ = options_.resourceRoots.empty()
                     ? std::make_unique<Resources>()
                     : std::make_unique<Resources>(options_.resourceRoots);
    // Pictures prepared for this screen are kept with the game's other caches.
    if (!options_.dataDir.empty())
        resources_->setPictureCacheFolder(options_.dataDir + "/cache/pictures");
    packages_ = makeDataPackages();
    // The layer table is read through the resources, and the loader is built from both, so this
    // order matters.
    layers_ = std::make_unique<LayerTable>(LayerTable::load(*resources_));
    loader_ = std::make_unique<SceneLoader>(registry_, *resources_, *layers_);
    survivors_ = std::make_unique<Scene>("DontDestroyOnLoad");
    survivors_->setLive(true);
    active_ = std::make_unique<Scene>("Untitled");
    active_->setLive(true);
}

Engine::~Engine() {
    pendingLoad_.reset();  // stops a read still under way
    // The prefetch and the warm-up were handed the job service, the loader and the resources, so
    // they end before those do.
    prefetch_.reset();
    warmup_.reset();
    // Scenes go first, while the services they use still exist. Hooks may add objects, so
    // walk a snapshot.
    for (std::unique_ptr<Scene>* scene : {&active_, &survivors_}) {
        if (!*scene) continue;
        std::vector<ObjectId> roots;
        for (auto& r : (*scene)->roots())
            roots.push_back(r->id());
        for (ObjectId id : roots)
            if (auto* o = static_cast<GameObject*>(Object::resolve(id))) callDestroyHooks(o);
    }
    active_.reset();
    survivors_.reset();
    // Saved after the scenes are gone, so that settings changed by an OnDestroy hook are written
    // too.
    if (settings_ && settings_->dirty()) settings_->save();
    for (auto& f : hooks_.shutdown)
        f();
    hooks_ = {};
    releaseServices();
    // If another engine has become the current one since, its registration is left in place.
    if (gEngine == this) {
        gEngine = nullptr;
        setCurrent(nullptr);
    }
    if (Scheduler::current() == &scheduler_) Scheduler::setCurrent(nullptr);
}

// --- the frame ------------------------------------------------------------------------------

void Engine::frame(double realDt) {
    if (realDt < 0) realDt = 0;
    // Game time moves by at most a third of a second per frame before scaling, real time by the
    // full span. With realDt 0.5 and time scale 1, deltaTime_ is about 0.333 while realTime_ gains
    // 0.5.
    unscaledDeltaTime_ = static_cast<float>(std::min(realDt, 1.0 / 3.0));
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    gameTime_ += deltaTime_;
    realTime_ += realDt;
    ++frameCount_;
    scheduler_.setClock(gameTime_, realTime_, frameCount_, physicsSteps_);

    // While this is false, wake stores 0 as enabledFrame_, so a component enabled by the scene
    // change can join this frame's passes once started. One enabled after the Start step carries
    // frameCount_ and is skipped by them until the next frame.
    pastStartStep_ = false;
    // 2. scene change
    completeSceneChange();
    for (auto& f : hooks_.layout)
        f();
    // 3. Start
    runStart();
    pastStartStep_ = true;
    // 4. fixed steps
    runFixedSteps();
    // 5. UI events
    for (auto& f : hooks_.layout)
        f();
    if (hooks_.uiEvents) hooks_.uiEvents();
    // 6. Update
    forEachBehaviour(update_, [this](Behaviour* b) {
        if (b->started_ && b->enabledFrame_ != frameCount_) b->Update();
    });
    // 7. routines
    scheduler_.resumeTimedAndFrame(gameTime_, realTime_, frameCount_);
    // 8. animation
    for (auto& a : hooks_.animate)
        a(deltaTime_);
    // 9. LateUpdate, then destructions
    forEachBehaviour(lateUpdate_, [this](Behaviour* b) {
        if (b->started_ && b->enabledFrame_ != frameCount_) b->LateUpdate();
    });
    // Comes before rendering, so that what the updates destroyed is gone by the time the picture
    // is drawn.
    flushDestroys();
    // 10. rendering, post-render, end of frame
    for (auto& f : hooks_.layout)
        f();
    if (hooks_.render) hooks_.render();
    // Post-render follows the other hooks: only started components, not one enabled this frame.
    forEachBehaviour(postRender_, [this](Behaviour* b) {
        if (b->started_ && b->enabledFrame_ != frameCount_) b->OnPostRender();
    });
    scheduler_.resumeEndOfFrame(frameCount_);
    flushDestroys();
    for (auto& f : hooks_.endOfFrame)
        f();
    if (settings_->dirty()) settings_->save();
}

void Engine::sortBehaviours() {
    // Slots emptied by unregisterBehaviour go first, since the comparison reads the entries
    // without a null check. Lower execution orders come first and, among equals, the component
    // registered earlier.
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr),
                      behaviours_.end());
    std::stable_sort(behaviours_.begin(), behaviours_.end(), [](Behaviour* a, Behaviour* b) {
        int oa = a->executionOrder(), ob = b->executionOrder();
        if (oa != ob) return oa < ob;
        return a->seq_ < b->seq_;
    });
    behavioursDirty_ = false;
}

void Engine::rebuildPassLists() {
    // The lists are cleared and refilled in place, because forEachBehaviour holds a reference to
    // one of them across this call. They inherit the sorted order.
    if (behavioursDirty_) sortBehaviours();
    for (auto* list : {&all_, &unstarted_, &fixedUpdate_, &update_, &lateUpdate_, &postRender_})
        list->clear();
    for (Behaviour* b : behaviours_) {
        ObjectId id = b->id();
        all_.push_back(id);
        if (!b->started_) unstarted_.push_back(id);
        if (b->takesPart(Behaviour::kFixedUpdatePass)) fixedUpdate_.push_back(id);
        if (b->takesPart(Behaviour::kUpdatePass)) update_.push_back(id);
        if (b->takesPart(Behaviour::kLateUpdatePass)) lateUpdate_.push_back(id);
        if (b->takesPart(Behaviour::kPostRenderPass)) postRender_.push_back(id);
    }
    passListsDirty_ = false;
}

size_t Engine::passSize(uint8_t pass) {
    if (behavioursDirty_ || passListsDirty_) rebuildPassLists();
    switch (pass) {
        case Behaviour::kFixedUpdatePass:
            return fixedUpdate_.size();
        case Behaviour::kUpdatePass:
            return update_.size();
        case Behaviour::kLateUpdatePass:
            return lateUpdate_.size();
        case Behaviour::kPostRenderPass:
            return postRender_.size();
        default:
            return all_.size();
    }
}

template <class Fn>
void Engine::forEachBehaviour(std::vector<ObjectId>& list, Fn fn) {
    // fn is called only for components that still resolve, are awoken and are active and enabled
    // when their turn comes. One created during the walk is not in the copy and waits for a later
    // walk.
    if (behavioursDirty_ || passListsDirty_) rebuildPassLists();
    // Snapshot: hooks may create or destroy components. Passes run one after another, so one
    // buffer serves them all; a hook that starts a walk of its own gets a fresh one.
    std::vector<ObjectId> local;
    // A nested walk must not overwrite the buffer the outer one is iterating. Only the outermost
    // walk clears inPass_, so further nested walks still get their own buffer.
    std::vector<ObjectId>& ids = inPass_ ? local : snapshot_;
    bool outer = !inPass_;
    inPass_ = true;
    ids.assign(list.begin(), list.end());
    for (ObjectId id : ids) {
        auto* b = static_cast<Behaviour*>(Object::resolve(id));
        if (!b || !b->awoken_ || !b->isActiveAndEnabled()) continue;
        fn(b);
    }
    if (outer) inPass_ = false;
}

void Engine::runStart() {
    // The walk skips inactive components, and they stay in unstarted_; their Start comes in the
    // first frame whose Start step finds them active and enabled.
    forEachBehaviour(unstarted_, [](Behaviour* b) {
        if (b->started_) return;
        // Set before the hook, so code running inside Start already sees the component as started.
        b->started_ = true;
        b->Start();
    });
    std::erase_if(unstarted_, [](ObjectId id) {
        auto* b = static_cast<Behaviour*>(static_cast<Component*>(Object::resolve(id)));
        return !b || b->started_;
    });
}

void Engine::runFixedSteps() {
    // With a fixed step of 0.02 and a deltaTime_ of 0.05, two steps run and 0.01 is carried into
    // the next frame. The 1e-9 lets a step through when rounding leaves the sum a hair short.
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    // Never more than a handful per frame, so a slow frame cannot snowball.
    while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_ && steps < 8) {
        fixedAccumulator_ -= fixedDeltaTime_;
        ++steps;
        inFixedStep_ = true;
        forEachBehaviour(fixedUpdate_, [this](Behaviour* b) {
            if (b->started_ && b->enabledFrame_ != frameCount_) b->FixedUpdate();
        });
        if (hooks_.physicsStep) hooks_.physicsStep(fixedDeltaTime_);
        for (auto& f : hooks_.afterPhysics)
            f();
        // Counted before the routines resume, so the number passed on includes the step just
        // finished.
        ++physicsSteps_;
        scheduler_.resumeAfterPhysics(physicsSteps_);
        inFixedStep_ = false;
    }
    // At the cap the time still owed is dropped: with 0.3 due and a step of 0.02, 0.16 is
    // simulated and 0.14 forgotten.
    if (steps == 8) fixedAccumulator_ = 0;
}

// --- behaviours and activation --------------------------------------------------------------

void Engine::registerBehaviour(Behaviour* b) {
    b->seq_ = nextSeq();
    // typeid gives the full type only once the object is constructed; called from a base class
    // constructor, it would name the base and select the wrong passes.
    b->passes_ = Behaviour::passesFor(typeid(*b));
    behaviours_.push_back(b);
    behavioursDirty_ = true;
}

void Engine::unregisterBehaviour(Behaviour* b) {
    auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
    // The slot is emptied here and removed by sortBehaviours. The dirty flag has to go with it,
    // because rebuildPassLists reads the entries without a null check.
    if (it != behaviours_.end()) *it = nullptr;
    behavioursDirty_ = true;
}

namespace {
// Ids of every behaviour below the roots, in hierarchy order: hooks may add or remove
// components while they run, so callers walk ids and resolve each one.
std::vector<ObjectId> behaviourIdsUnder(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> objs;
    for (GameObject* r : roots)
        collectTree(r, objs);
    std::vector<ObjectId> ids;
    for (GameObject* o : objs)
        for (auto& c : o->components())
            if (dynamic_cast<Behaviour*>(c.get())) ids.push_back(c->id());
    return ids;
}
// Null when the id no longer resolves. The casts are unchecked, so the id has to be that of a
// behaviour.
Behaviour* behaviourOf(ObjectId id) {
    return static_cast<Behaviour*>(static_cast<Component*>(Object::resolve(id)));
}
}  // namespace

void Engine::activateTree(GameObject* root) {
    bringToLife({root});
}

void Engine::bringToLife(const std::vector<GameObject*>& roots) {
    std::vector<ObjectId> ids = behaviourIdsUnder(roots);
    // Creation hooks by execution order; hierarchy (file) order within one order.
    std::stable_sort(ids.begin(), ids.end(), [](ObjectId a, ObjectId b) {
        // No hook has run since the ids were collected, so each one still resolves here; the loop
        // below has to check.
        return behaviourOf(a)->executionOrder() < behaviourOf(b)->executionOrder();
    });
    // Each component gets its Awake and OnEnable before the next one has its turn. One on an
    // inactive object gets neither until a later call finds it active.
    for (ObjectId id : ids) {
        Behaviour* b = behaviourOf(id);
        if (b && b->gameObject().activeInHierarchy()) wake(b);
    }
}

void Engine::wake(Behaviour* b) {
    ObjectId id = b->id();
    if (!b->hasAwoken()) {
        // Set before the hook, so that behaviourEnabledChanged already acts when called from
        // within Awake. If that leads to OnEnable, enabledHookCalled_ keeps the code below from
        // calling it again.
        b->awoken_ = true;
        b->Awake();
        // Awake may have removed the component, and b must not be touched after that.
        if (!Object::resolve(id)) return;
    }
    if (b->enabled() && b->gameObject().activeInHierarchy() && !b->enabledHookCalled_ &&
        !b->gameObject().isDestroyPending()) {
        b->enabledHookCalled_ = true;
        b->enabledFrame_ = pastStartStep_ ? frameCount_ : 0;
        b->OnEnable();
    }
}

void Engine::disableNow(Behaviour* b) {
    // OnDisable answers only an OnEnable that was delivered. Clearing the flag before the hook
    // keeps a nested call from delivering it twice.
    if (!b->enabledHookCalled_) return;
    b->enabledHookCalled_ = false;
    b->OnDisable();
}

void Engine::retire(Behaviour* b) {
    ObjectId id = b->id();
    scheduler_.stopAll(id);
    disableNow(b);
    // OnDisable may have removed the component, hence the lookup before b is used again. A
    // component that never awoke gets no OnDestroy, and the flag limits the others to one.
    if (Object::resolve(id) && b->awoken_ && !b->destroyHookCalled_) {
        b->destroyHookCalled_ = true;
        b->OnDestroy();
    }
    scheduler_.stopAll(id);  // OnDestroy may have started one
}

void Engine::deactivateTree(GameObject* root) {
    // The object must already be inactive when this is called: components still active in the
    // hierarchy are skipped, which also spares those an earlier OnDisable has reactivated.
    for (ObjectId id : behaviourIdsUnder({root})) {
        Behaviour* b = behaviourOf(id);
        if (!b || b->gameObject().activeInHierarchy()) continue;
        // Deactivation ends the object's routines, whatever its components do next.
        scheduler_.stopAll(id);
        disableNow(b);
    }
}

void Engine::behaviourEnabledChanged(Behaviour* b) {
    // Before Awake there is nothing to do, since wake reads the enabled state itself afterwards.
    // Unlike deactivateTree, disabling a component here does not stop its routines.
    if (!b->awoken_) return;
    if (b->isActiveAndEnabled())
        wake(b);
    else
        disableNow(b);
}

// --- objects --------------------------------------------------------------------------------

GameObject* Engine::createObject(const std::string& name, bool rect) {
    auto go = std::make_unique<GameObject>(name, rect);
    return active_->addRoot(std::move(go));
}

void Engine::destroy(GameObject* obj) {
    if (!obj || obj->isDestroyPending()) return;
    // Only marks and queues; the hooks and the deletion wait for flushDestroys. The mark prevents
    // a second entry and keeps wake from enabling the object's components meanwhile.
    obj->markDestroyPending();
    pendingDestroyObjects_.push_back(obj->id());
}

void Engine::destroy(Component* c) {
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) return;  // an object always keeps its transform
    pendingDestroyComponents_.push_back(c->id());
}

void Engine::callDestroyHooks(GameObject* obj) {
    // Children first, then the object's own components in order.
    std::vector<ObjectId> kids;
    for (auto& c : obj->children())
        kids.push_back(c->id());
    for (ObjectId id : kids)
        if (auto* c = static_cast<GameObject*>(Object::resolve(id))) callDestroyHooks(c);
    std::vector<ObjectId> ids;
    for (auto& c : obj->components())
        ids.push_back(c->id());
    for (ObjectId id : ids)
        if (auto* b = dynamic_cast<Behaviour*>(static_cast<Component*>(Object::resolve(id))))
            retire(b);
}

void Engine::destroyNow(GameObject* obj) {
    ObjectId id = obj->id();
    callDestroyHooks(obj);
    // The hooks may have led to the object's deletion, so the old pointer is replaced by a fresh
    // lookup.
    obj = static_cast<GameObject*>(Object::resolve(id));
    if (!obj) return;
    std::unique_ptr<GameObject> owned;
    // Detaching hands over ownership, so the object has left its parent's or scene's list before
    // it is deleted.
    if (obj->parent())
        owned = obj->parent()->detachChild(obj);
    else if (Scene* s = obj->scene())
        owned = s->detachRoot(obj);
    owned.reset();
}

void Engine::flushDestroys() {
    // Destroy hooks may queue more destructions. Each round takes the queues over first, so new
    // entries collect for the next round of the same call. After 64 rounds the rest stays queued
    // for a later call, so hooks that keep queueing cannot hang the frame.
    for (int guard = 0; guard < 64; ++guard) {
        if (pendingDestroyObjects_.empty() && pendingDestroyComponents_.empty()) return;
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (ObjectId id : comps) {
            auto* c = static_cast<Component*>(Object::resolve(id));
            if (!c) continue;
            GameObject& go = c->gameObject();
            if (auto* b = dynamic_cast<Behaviour*>(c)) retire(b);
            // A hook called by retire may already have removed the component.
            if (!Object::resolve(id)) continue;
            go.removeComponent(c);
        }
        auto objs = std::move(pendingDestroyObjects_);
        pendingDestroyObjects_.clear();
        for (ObjectId id : objs)
            if (auto* o = static_cast<GameObject*>(Object::resolve(id))) destroyNow(o);
    }
}

void Engine::dontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // A parent owns its children, so the whole tree moves with its root. Only the owning scene
    // changes; no hook is called here.
    while (obj->parent())
        obj = obj->parent();
    Scene* s = obj->scene();
    if (!s || s == survivors_.get()) return;
    auto owned = s->detachRoot(obj);
    if (owned) survivors_->addRoot(std::move(owned));
}

void Engine::forEachLiveObject(const std::function<void(GameObject*)>& fn) const {
    // Inactive objects are included. The pointers are gathered before the first call, so fn may
    // queue objects for destruction but must not delete any at once.
    std::vector<GameObject*> all;
    for (Scene* s : {active_.get(), survivors_.get()}) {
        if (!s) continue;
        for (auto& r : s->roots())
            collectTree(r.get(), all);
    }
    for (GameObject* o : all)
        fn(o);
}

namespace {
GameObject* firstActive(GameObject* o, const std::function<bool(GameObject*)>& pred) {
    // An inactive object hides its whole subtree, so checking activeSelf on the way down is
    // enough.
    if (!o->activeSelf()) return nullptr;
    if (pred(o)) return o;
    for (auto& c : o->children())
        if (GameObject* found = firstActive(c.get(), pred)) return found;
    return nullptr;
}
}  // namespace

GameObject* Engine::findActiveObject(const std::function<bool(GameObject*)>& pred) const {
    for (Scene* s : {active_.get(), survivors_.get()}) {
        if (!s || !s->live()) continue;
        for (auto& r : s->roots())
            if (GameObject* found = firstActive(r.get(), pred)) return found;
    }
    return nullptr;
}

GameObject* Engine::find(const std::string& name) const {
    return findActiveObject([&](GameObject* o) { return o->name == name; });
}

std::vector<GameObject*> Engine::findWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    forEachLiveObject([&](GameObject* o) {
        if (o->tag == tag && o->activeInHierarchy()) out.push_back(o);
    });
    return out;
}

// --- scenes ---------------------------------------------------------------------------------

void Engine::replaceScene(std::unique_ptr<Scene> scene) {
    // Pending destructions of the old scene happen now, with the rest of it.
    flushDestroys();
    if (active_) {
        std::vector<ObjectId> roots;
        for (auto& r : active_->roots())
            roots.push_back(r->id());
        for (ObjectId id : roots)
            if (auto* o = static_cast<GameObject*>(Object::resolve(id))) callDestroyHooks(o);
        active_.reset();
    }
    // Hooks of the old scene may have queued survivors for destruction; these go before the new
    // scene wakes.
    flushDestroys();
    // In place before any Awake runs, so that createObject and find, called from those hooks, work
    // on the new scene.
    active_ = std::move(scene);
    active_->setLive(true);
    log::info("scene: " + active_->name() + " loaded");
    std::vector<GameObject*> roots;
    for (auto& r : active_->roots())
        roots.push_back(r.get());
    bringToLife(roots);
    // Pictures and sounds of the old scene that the new one does not use go with it.
    resources_->releaseUnused();
    if (AudioDevice* a = audio()) a->releaseUnused();
}

bool Engine::loadSceneNow(const std::string& nameOrPath, DataError& err) {
    // Reads, builds and swaps within this call. On failure the current scene and any pending
    // request stay as they are and err is filled; on success the pending request is dropped.
    ParsedScene p = readAndParseScene(*loader_, nameOrPath);
    std::unique_ptr<Scene> scene;
    if (p.ok) scene = loader_->buildScene(p.doc, p.file, p.sceneName, p.err);
    if (!scene) {
        lastLoadError_ = p.err.str();
        err = p.err;
        return false;
    }
    pendingLoad_.reset();
    replaceScene(std::move(scene));
    return true;
}

void Engine::loadScene(const std::string& name) {
    // Replaces an earlier request together with any prepared read it held.
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->name = name;
}

void Engine::loadSceneAsync(const std::string& name) {
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->name = name;
    // A prefetch of the same scene is taken over with the work it has done; one of another scene
    // is dropped.
    if (prefetch_ && prefetch_->name() == name) {
        pendingLoad_->async = std::move(prefetch_);
    } else {
        prefetch_.reset();
        if (packages_->ready(name))
            pendingLoad_->async =
                std::make_unique<ScenePrefetch>(*jobs_, *loader_, *resources_, name);
        else
            pendingLoad_->asyncOnceHere = true;
    }
}

void Engine::prefetchScene(const std::string& name) {
    if (prefetch_ && prefetch_->name() == name) return;
    prefetch_.reset();
    // Data still on its way is only asked for now: its pictures are read once it is here.
    if (packages_->ready(name))
        prefetch_ = std::make_unique<ScenePrefetch>(*jobs_, *loader_, *resources_, name);
}

void Engine::setDataPackages(std::unique_ptr<DataPackages> packages) {
    packages_ = std::move(packages);
    // Taken as the baseline, so that only files arriving from now on make completeSceneChange call
    // filesArrived.
    dataArrivals_ = packages_->arrivals();
}

void Engine::warmPictures(std::vector<std::string> scenes, std::vector<std::string> pictures) {
    // An earlier warm-up ends even if no new one starts, as when the picture cache is off.
    warmup_.reset();
    if (!resources_->pictureCache().on() || !resources_->rasterOnLoad()) return;
    warmup_ = std::make_unique<PictureWarmup>(*jobs_, *loader_, *resources_, std::move(scenes),
                                              std::move(pictures));
}

void Engine::dropPrefetch() {
    if (!prefetch_) return;
    // The prefetch goes first, so that pictures held by it alone count as unused in the release
    // below.
    prefetch_.reset();
    resources_->releaseUnused();
}

bool Engine::sceneChangePending() const {
    return pendingLoad_ != nullptr;
}

void Engine::completeSceneChange() {
    // Files that arrived may be ones the resources looked for and did not find.
    if (unsigned n = packages_->arrivals(); n != dataArrivals_) {
        dataArrivals_ = n;
        resources_->filesArrived();
    }
    if (!pendingLoad_) return;
    // The scene waits for its data; the screen stays as it is meanwhile.
    if (!packages_->ready(pendingLoad_->name)) return;
    if (pendingLoad_->asyncOnceHere) {
        pendingLoad_->asyncOnceHere = false;
        pendingLoad_->async =
            std::make_unique<ScenePrefetch>(*jobs_, *loader_, *resources_, pendingLoad_->name);
    }
    ParsedScene p;
    std::unique_ptr<ScenePrefetch> prepared;
    // An early return leaves the request in place, and the next frame asks again. In a headless
    // run take is called whether or not the read reports ready.
    if (pendingLoad_->async) {
        // Headless runs must be reproducible: the load lands at the next frame.
        if (!options_.headless && !pendingLoad_->async->ready()) return;
        prepared = std::move(pendingLoad_->async);
        p = prepared->take();
    } else {
        p = readAndParseScene(*loader_, pendingLoad_->name);
    }
    const std::string requested = pendingLoad_->name;
    // Cleared before any hook runs, so a load requested from the new scene's Awake or from
    // OnSceneLoadFailed is kept for a later frame. The name was copied above because the failure
    // hook still needs it.
    pendingLoad_.reset();
    prefetch_.reset();  // one for another scene will not be wanted now
    std::unique_ptr<Scene> scene;
    if (p.ok) scene = loader_->buildScene(p.doc, p.file, p.sceneName, p.err);
    // The new scene holds what it uses of the prepared pictures; replaceScene lets the rest go.
    prepared.reset();
    if (!scene) {
        lastLoadError_ = p.err.str();
        log::error(lastLoadError_);
        resources_->releaseUnused();  // nothing of the scene that did not come stays
        // The game keeps its old scene; whoever waits for the new one hears that it will not
        // come (a covered screen opens again, a paused manager goes on).
        forEachBehaviour([&](Behaviour* b) { b->OnSceneLoadFailed(requested); });
        return;
    }
    replaceScene(std::move(scene));
}

}  // namespace quorvel
