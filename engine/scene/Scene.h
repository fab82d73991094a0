#pragma once

#include "engine/scene/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvel {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* addRoot(std::unique_ptr<GameObject> obj, int index = -1);
    std::unique_ptr<GameObject> detachRoot(GameObject* obj);
    // A scene is live once its objects have been created into the running game.
    bool live() const { return live_; }
    void setLive(bool on) { live_ = on; }

private:
    friend class GameObject;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool live_ = false;
};

}  // namespace quorvel
