#pragma once
// The running game: scenes, the frame, time, routines and the engine services.
//
// One frame, in this order:
//  1. platform events become input state (the host feeds them before calling frame()).
//  2. a scene change requested earlier completes: the old scene is destroyed (survivors stay),
//     the new one is created; creation and enable hooks run by execution order, then file order.
//  3. Start for every enabled component that has not started.
//  4. fixed steps: for each whole fixedDeltaTime of scaled time: FixedUpdate, the physics step
//     with its trigger calls, particle trigger reports, then routines waiting for the step.
//  5. UI pointer events.
//  6. Update.
//  7. routines waiting a frame, a number of seconds or a condition resume.
//  8. animators advance and fire their events; skeletons advance.
//  9. LateUpdate; then pending destructions.
// 10. rendering, OnPostRender, then routines waiting for the end of the frame.
// 11. present (the host).
// Within a step components run by execution order, then creation order.

#include "engine/core/DataError.h"
#include "engine/core/Input.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneChanges.h"
#include "engine/scene/World.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvel {

class Behaviour;
class Registry;
class Settings;
class Resources;
class PhysicsWorld;
class AudioDevice;
class SceneLoader;
class ScenePrefetch;
class DataPackages;
class PictureWarmup;
class LayerTable;
class JobService;

// The engine object sits above every module it drives: they, and the game, reach it as the
// World.
class Engine final : public World, private SceneChanges {
public:
    using Options = EngineOptions;
    Engine(Registry& registry, Options options);
    ~Engine() override;
    static Engine* current();

    Registry& registry() override { return registry_; }
    Settings& settings() override { return *settings_; }
    Resources& resources() override { return *resources_; }
    PhysicsWorld* physics() const { return service<PhysicsWorld>(); }
    AudioDevice* audio() const { return service<AudioDevice>(); }
    void setPhysics(std::shared_ptr<PhysicsWorld> p) { setService(std::move(p)); }
    void setAudio(std::shared_ptr<AudioDevice> a) { setService(std::move(a)); }
    Scheduler& scheduler() override { return scheduler_; }
    Input& input() override { return input_; }
    SceneLoader& loader() override { return *loader_; }
    // The game's layers, read once at start-up.
    const LayerTable& layers() const override { return *layers_; }
    FrameHooks& hooks() override { return hooks_; }
    JobService& jobs() override { return *jobs_; }
    const Options& options() const override { return options_; }

    // Runs one frame of `realDt` seconds (the host measures or fixes it).
    void frame(double realDt);
    // Ends the program after the current frame.
    void quit() override { quitRequested_ = true; }
    SceneChanges& scenes() override { return *this; }
    bool quitRequested() const { return quitRequested_; }

    // Time.
    // Inside the fixed steps (FixedUpdate, trigger calls) this is the fixed step, as there.
    float deltaTime() const override { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const override { return unscaledDeltaTime_; }
    float fixedDeltaTime() const override { return fixedDeltaTime_; }
    double time() const override { return gameTime_; }
    double realTime() const override { return realTime_; }
    float timeScale() const override { return timeScale_; }
    void setTimeScale(float s) override { timeScale_ = s < 0 ? 0 : s; }
    uint64_t frameCount() const override { return frameCount_; }
    uint64_t physicsSteps() const { return physicsSteps_; }

    // Scenes.
    Scene* activeScene() const override { return active_.get(); }
    Scene* survivorScene() const override { return survivors_.get(); }
    // Loads a scene by name or file path now (used at start-up and by tests): the current
    // scene is replaced before this returns. False and `err` when it fails.
    bool loadSceneNow(const std::string& nameOrPath, DataError& err);
    // Requests a scene change that completes at step 2 of a later frame. A change that fails
    // is logged once, keeps the current scene and sends OnSceneLoadFailed to every behaviour.
    void loadScene(const std::string& name) override;       // parsed at step 2 of the next frame
    void loadSceneAsync(const std::string& name) override;  // parsed on a worker thread
    // Starts reading the scene and preparing its pictures on a worker (while the screen is
    // covered); a loadSceneAsync of the same name then takes it over. dropPrefetch() lets one
    // that will not be loaded go, with its pictures. A scene whose data is not here yet only
    // has its data asked for: the load reads it once it has arrived.
    void prefetchScene(const std::string& name) override;
    void dropPrefetch();
    const ScenePrefetch* prefetching() const { return prefetch_.get(); }
    // Prepares the pictures of `scenes`, in that order, and then `pictures` into the picture
    // cache on a worker, so that they load without rasterising later (the first run on a
    // machine). Only hosts that draw and keep a cache do it; a second call replaces the first.
    void warmPictures(std::vector<std::string> scenes,
                      std::vector<std::string> pictures = {}) override;
    PictureWarmup* warmup() const { return warmup_.get(); }
    // Where the scenes' data comes from; a scene change waits until its data is here.
    DataPackages& dataPackages() { return *packages_; }
    void setDataPackages(std::unique_ptr<DataPackages> packages);
    bool sceneChangePending() const;
    const std::string& lastLoadError() const { return lastLoadError_; }

    // Objects.
    GameObject* createObject(const std::string& name,
                             bool rect = false) override;  // in the active scene
    void destroy(GameObject* obj) override;
    void destroy(Component* c) override;
    void dontDestroyOnLoad(GameObject* obj) override;
    GameObject* find(const std::string& name) const override;
    std::vector<GameObject*> findWithTag(const std::string& tag) const override;
    using World::findObjectOfType;
    void forEachLiveObject(const std::function<void(GameObject*)>& fn) const override;
    GameObject* findActiveObject(const std::function<bool(GameObject*)>& pred) const override;

    // Called by GameObject/Behaviour.
    void registerBehaviour(Behaviour* b) override;
    void unregisterBehaviour(Behaviour* b) override;
    // Runs Awake/OnEnable for the behaviours below `root` that just became active.
    void activateTree(GameObject* root) override;
    // Runs OnDisable and stops routines for those that just became inactive.
    void deactivateTree(GameObject* root) override;
    void behaviourEnabledChanged(Behaviour* b) override;
    // A behaviour type turned out not to have one of the per-frame hooks.
    void passesChanged() override { passListsDirty_ = true; }
    // How many behaviours the pass visits (for the benchmarks and tests of the pass lists).
    size_t passSize(uint8_t pass);
    // Awake (first time) and OnEnable for one behaviour whose object is active.
    void wake(Behaviour* b) override;
    // Puts a freshly built tree into the game: Awake/OnEnable by execution order.
    void bringToLife(const std::vector<GameObject*>& roots) override;
    uint64_t nextSeq() { return ++seq_; }

private:
    static void disableNow(Behaviour* b);
    // The destroy hooks of one behaviour: its routines stop, OnDisable, OnDestroy.
    void retire(Behaviour* b);
    void completeSceneChange();
    void replaceScene(std::unique_ptr<Scene> scene);
    void runStart();
    void runFixedSteps();
    // Calls fn for every awake, active and enabled behaviour of `list` (ids by execution
    // order, then creation order); the list is brought up to date first.
    template <class Fn>
    void forEachBehaviour(std::vector<ObjectId>& list, Fn fn);
    template <class Fn>
    void forEachBehaviour(Fn fn) {
        forEachBehaviour(all_, fn);
    }
    void rebuildPassLists();
    void flushDestroys();
    void destroyNow(GameObject* obj);
    void callDestroyHooks(GameObject* obj);
    void sortBehaviours();

    Registry& registry_;
    Options options_;
    // First made, last gone: every job is finished or cancelled by its owner before.
    std::unique_ptr<JobService> jobs_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<LayerTable> layers_;
    std::unique_ptr<SceneLoader> loader_;
    Scheduler scheduler_;
    Input input_;
    FrameHooks hooks_;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;
    std::vector<Behaviour*> behaviours_;
    bool behavioursDirty_ = false;
    // Subsets of behaviours_, in its order: every one, those not started yet, and those whose
    // type has the per-frame hook.
    std::vector<ObjectId> all_, unstarted_, fixedUpdate_, update_, lateUpdate_, postRender_;
    bool passListsDirty_ = true;
    std::vector<ObjectId> snapshot_;
    bool inPass_ = false;
    std::vector<ObjectId> pendingDestroyObjects_;
    std::vector<ObjectId> pendingDestroyComponents_;
    std::string lastLoadError_;
    bool quitRequested_ = false;
    bool inFixedStep_ = false;
    // Set after this frame's Start step: what is enabled from then on waits for the next frame.
    bool pastStartStep_ = false;

    struct PendingLoad;
    std::unique_ptr<PendingLoad> pendingLoad_;
    std::unique_ptr<ScenePrefetch> prefetch_;
    std::unique_ptr<PictureWarmup> warmup_;
    std::unique_ptr<DataPackages> packages_;
    unsigned dataArrivals_ = 0;

    float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = 0.02f, timeScale_ = 1;
    double gameTime_ = 0, realTime_ = 0, fixedAccumulator_ = 0;
    uint64_t frameCount_ = 0, physicsSteps_ = 0, seq_ = 0;
};

}  // namespace quorvel
