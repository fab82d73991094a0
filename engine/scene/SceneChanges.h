#pragma once
// The scene changes game code may ask of the running game (reached as World::scenes()). Each
// completes at the start of a later frame; a change that fails keeps the current scene and
// sends OnSceneLoadFailed to every behaviour.

#include <string>
#include <vector>

namespace quorvel {

class SceneChanges {
public:
    virtual ~SceneChanges() = default;
    // Parsed at the start of the next frame.
    virtual void loadScene(const std::string& name) = 0;
    // Parsed on a worker thread, the current scene running meanwhile.
    virtual void loadSceneAsync(const std::string& name) = 0;
    // Starts reading the scene and preparing its pictures while the screen is covered; a
    // loadSceneAsync of the same name then takes it over.
    virtual void prefetchScene(const std::string& name) = 0;
    // Prepares the pictures of `scenes`, then `pictures`, on a worker, so that they later load
    // without rasterising (only hosts that draw and keep a picture cache do it).
    virtual void warmPictures(std::vector<std::string> scenes,
                              std::vector<std::string> pictures) = 0;
};

}  // namespace quorvel
