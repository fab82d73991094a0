/*
 * Owns a scene's root objects and keeps their back pointers right: a root has scene_ set and
 * parent_ null, and a detached one has neither. The destructor deletes roots from last to first,
 * before the other members go.
 */
#include "engine/scene/Scene.h"

namespace quorvel {

Scene::~Scene() {
    while (!roots_.empty())
        roots_.pop_back();
}

GameObject* Scene::addRoot(std::unique_ptr<GameObject> obj, int index) {
    GameObject* raw = obj.get();
    raw->parent_ = nullptr;
    raw->scene_ = this;
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(std::move(obj));
    else
        roots_.insert(roots_.begin() + index, std::move(obj));
    return raw;
}

std::unique_ptr<GameObject> Scene::detachRoot(GameObject* obj) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == obj) {
            std::unique_ptr<GameObject> out = std::move(*it);
            roots_.erase(it);
            out->scene_ = nullptr;
            return out;
        }
    }
    return nullptr;
}

}  // namespace quorvel
