#pragma once
// The running game as the scene graph and the modules see it: objects and their lifecycle,
// time, the services below the scene, and the slots the modules above fill. The engine object
// (engine/runtime) is the one implementation; code below it reaches the game only through
// this, so no module needs the engine itself.

#include "engine/core/Input.h"
#include "engine/scene/FrameHooks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

class Behaviour;
class Component;
class GameObject;
class JobService;
class LayerTable;
class Registry;
class Resources;
class Scene;
class SceneLoader;
class SceneChanges;
class Scheduler;
class Settings;

struct EngineOptions {
    std::string dataDir;  // settings, temporary files, gallery
    bool headless = true;
    unsigned seed = 0;
    std::vector<std::string> resourceRoots;  // empty: the built-in roots
    bool inlineJobs = false;                 // background jobs run between frames, no threads
};

class World {
public:
    virtual ~World();
    // The running game, or null outside one.
    static World* current() { return current_; }
    // Tells one running game from the next in the same process (never 0, never reused), so
    // state kept outside a game can tell when a new one has begun.
    uint64_t serial() const { return serial_; }

    virtual Registry& registry() = 0;
    virtual Settings& settings() = 0;
    virtual Resources& resources() = 0;
    virtual Scheduler& scheduler() = 0;
    virtual Input& input() = 0;
    virtual SceneLoader& loader() = 0;
    virtual const LayerTable& layers() const = 0;
    virtual FrameHooks& hooks() = 0;
    // Where every piece of background work runs (threads, or slices between frames).
    virtual JobService& jobs() = 0;
    virtual const EngineOptions& options() const = 0;
    virtual void quit() = 0;
    // The one way game code changes scenes.
    virtual SceneChanges& scenes() = 0;

    // Time.
    virtual float deltaTime() const = 0;
    virtual float unscaledDeltaTime() const = 0;
    virtual float fixedDeltaTime() const = 0;
    virtual double time() const = 0;
    virtual double realTime() const = 0;
    virtual uint64_t frameCount() const = 0;
    // How fast game time runs against real time; 0 pauses it (never below 0).
    virtual float timeScale() const = 0;
    virtual void setTimeScale(float scale) = 0;

    // Scenes and objects.
    virtual Scene* activeScene() const = 0;
    virtual Scene* survivorScene() const = 0;
    virtual GameObject* createObject(const std::string& name, bool rect = false) = 0;
    virtual void destroy(GameObject* obj) = 0;
    virtual void destroy(Component* c) = 0;
    virtual void dontDestroyOnLoad(GameObject* obj) = 0;
    virtual GameObject* find(const std::string& name) const = 0;
    virtual std::vector<GameObject*> findWithTag(const std::string& tag) const = 0;
    virtual void forEachLiveObject(const std::function<void(GameObject*)>& fn) const = 0;
    // The first object active in the hierarchy, depth first over the loaded scenes, for which
    // `pred` holds; the walk stops there and never enters an inactive object.
    virtual GameObject* findActiveObject(const std::function<bool(GameObject*)>& pred) const = 0;
    template <class T>
    T* findObjectOfType() const;

    // The game's one source of random numbers, started from the game's seed: everything that
    // picks at random (particles, shakes, the gate's sums, colours) draws from it, so one seed
    // plays one game.
    std::mt19937& random() { return random_; }

    // The lifecycle, called by GameObject and Behaviour.
    virtual void registerBehaviour(Behaviour* b) = 0;
    virtual void unregisterBehaviour(Behaviour* b) = 0;
    // Awake/OnEnable for the behaviours below `root` that just became active.
    virtual void activateTree(GameObject* root) = 0;
    // OnDisable, and their routines stop, for those that just became inactive.
    virtual void deactivateTree(GameObject* root) = 0;
    virtual void behaviourEnabledChanged(Behaviour* b) = 0;
    // Awake (first time) and OnEnable for one behaviour whose object is active.
    virtual void wake(Behaviour* b) = 0;
    // Puts a freshly built tree into the game: Awake/OnEnable by execution order.
    virtual void bringToLife(const std::vector<GameObject*>& roots) = 0;
    // A behaviour type turned out not to have one of the per-frame hooks.
    virtual void passesChanged() = 0;

    // A module's own service (the physics world, the audio device), kept by the running game
    // and released, newest first, after the scenes and the shutdown hooks. The world knows
    // nothing of the type: each module names its own.
    template <class T>
    T* service() const {
        for (const auto& [key, ptr] : services_)
            if (key == keyOf<T>()) return static_cast<T*>(ptr.get());
        return nullptr;
    }
    template <class T>
    void setService(std::shared_ptr<T> s) {
        std::erase_if(services_, [](const auto& e) { return e.first == keyOf<T>(); });
        if (s) services_.emplace_back(keyOf<T>(), std::shared_ptr<void>(std::move(s)));
    }

protected:
    World();
    static void setCurrent(World* w) { current_ = w; }
    void seedRandom(unsigned seed) { random_.seed(seed); }
    void releaseServices();

private:
    // One address per type; unlike typeid it needs no complete type.
    template <class T>
    static const void* keyOf() {
        static const char key = 0;
        return &key;
    }
    static inline World* current_ = nullptr;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> services_;
    uint64_t serial_;
    std::mt19937 random_;
};

}  // namespace quorvel

#include "engine/scene/GameObject.h"

namespace quorvel {
template <class T>
T* World::findObjectOfType() const {
    T* found = nullptr;
    findActiveObject([&](GameObject* o) { return (found = o->getComponent<T>()) != nullptr; });
    return found;
}
}  // namespace quorvel
