#pragma once
// Builds scenes and templates from their JSON files. Everything is validated while it is built;
// an unknown type, field, enum value or object path, or a value of the wrong type, rejects the
// whole file with the file, the JSON path and what was expected. A built tree has run no
// hooks; the engine brings it to life.

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/reflect/FieldCodec.h"

#include <memory>
#include <set>
#include <string>

namespace quorvel {

class World;
class Registry;
class Resources;
class Scene;
class LayerTable;
class GameObject;
class Transform;

// A template named in a data file ("Tools/Scissors" → resources/prefabs/Tools/Scissors.json).
struct Prefab {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
};

class SceneLoader {
public:
    SceneLoader(Registry& registry, Resources& resources, const LayerTable& layers);

    // Finds a scene by name (resources/scenes/NAME.json) or by file path.
    bool readScene(const std::string& nameOrPath, std::string& sceneName, std::string& file,
                   std::string& text, DataError& err) const;
    std::unique_ptr<Scene> buildScene(const Json& doc, const std::string& file,
                                      const std::string& sceneName, DataError& err);
    // A fresh tree from a template; nullptr and err when it does not validate.
    std::unique_ptr<GameObject> buildTemplate(const std::string& path, DataError& err);
    // Checks a template once (cached), for data files that name it.
    bool validateTemplate(const std::string& path, DataError& err);

private:
    friend class LoadCtx;
    Registry& registry_;
    Resources& resources_;
    const LayerTable& layers_;
    std::set<std::string> validTemplates_;
    int depth_ = 0;
};

template <>
struct FieldCodec<Prefab> {
    static bool read(Prefab& out, const Json& j, LoadContext& ctx, const std::string& path);
};

// Makes a fresh copy of a template in the running game, creation hooks run at once.
// `parent` may be null (a root of the active scene). Position and rotation are world values.
GameObject* instantiate(const Prefab& prefab, Vec3 position, float rotation,
                        Transform* parent = nullptr);
GameObject* instantiate(const Prefab& prefab, Transform* parent = nullptr);

}  // namespace quorvel
