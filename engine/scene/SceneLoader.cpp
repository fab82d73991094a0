/*
 * Turns scene and template JSON into object trees, looking component types and fields up in the
 * registry and reporting a fault by file and JSON path. buildScene and buildTemplate each open a
 * LoadCtx for one file; buildObject and buildInstance recurse through the document, and object
 * references wait in the LoadCtx until the whole tree stands, then are resolved. An instance calls
 * back into buildTemplate, so depth_ is shared by the nested builds of a loader. A failed build
 * frees the partial tree and returns null. instantiate hangs a fresh copy in the running game
 * first and hands it to World::bringToLife last.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <filesystem>
#include <sstream>

namespace quorvel {

namespace {

// An object reference met while reading fields, kept until the tree is complete because its target
// may come later in the file. holder is the object whose component has the field, the start for
// relative paths. The pointer stays good while the tree grows, since moving a unique_ptr into a
// parent does not move the object.
struct DeferredRef {
    std::string ref;
    std::string jsonPath;
    GameObject* holder = nullptr;
    // Stores the target in the field and returns an error text; an empty string means success.
    std::function<std::string(Object*)> assign;
};

// Empty parts are dropped, so "Canvas//Panel/" gives {"Canvas", "Panel"} and an empty string gives
// no parts at all.
std::vector<std::string> splitPath(const std::string& s) {
    std::vector<std::string> parts;
    std::stringstream ss(s);
    std::string p;
    while (std::getline(ss, p, '/'))
        if (!p.empty()) parts.push_back(p);
    return parts;
}

// Walks down from `from` by child name, beginning at parts[start]; with no parts left it returns
// `from` itself. Among siblings of the same name the first wins, and the walk does not come back
// to try the next one if a later part is not found. Inactive objects are found too.
GameObject* childByPath(GameObject* from, const std::vector<std::string>& parts, size_t start) {
    GameObject* cur = from;
    for (size_t i = start; cur && i < parts.size(); ++i) {
        if (parts[i] == ".") continue;
        if (parts[i] == "..") {
            // Going above a root makes cur null, which ends the loop and returns nullptr.
            cur = cur->parent();
            continue;
        }
        GameObject* next = nullptr;
        for (auto& c : cur->children())
            if (c->name == parts[i]) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return cur;
}

}  // namespace

namespace {
// What a scene asks the registry for is a component; the registry itself only knows Objects.
std::unique_ptr<Component> makeComponent(const Registry& r, const TypeInfo& t) {
    // `made` keeps ownership until the cast has succeeded, so an object that is not a component is
    // deleted on return. A null from create also ends as nullptr, since dynamic_cast of a null
    // pointer is null.
    std::unique_ptr<Object> made = r.create(t);
    auto* c = dynamic_cast<Component*>(made.get());
    if (!c) return nullptr;
    made.release();
    return std::unique_ptr<Component>(c);
}
}  // namespace

// The state of one file's build: its first error, its waiting references and the object whose
// fields are being read. A nested template gets a LoadCtx of its own, so its references are
// resolved inside that template and its errors carry its own file name.
class LoadCtx : public LoadContext {
public:
    LoadCtx(SceneLoader& l, std::string file) : loader(l), file_(std::move(file)) {}

    // Callers return this result directly as their own failure, or follow it with a comma and
    // nullptr where they return a pointer.
    bool fail(const std::string& jsonPath, const std::string& message) override {
        return first.fail(file_, jsonPath, message);
    }
    // Takes over an error from a nested template build as it is, with the file and path it already
    // names, instead of pinning it on the outer file.
    void adopt(const DataError& e) { first.adopt(e); }
    // The current holder is stored with the reference, so holder must already be set to the right
    // object when a component's fields are read.
    void deferObjectRef(const std::string& ref, const std::string& jsonPath,
                        std::function<std::string(Object*)> assign) override {
        refs.push_back({ref, jsonPath, holder, std::move(assign)});
    }
    // `owner` must be a GameObject, as the cast is unchecked. Components are tried in order and
    // the first accepted by `is` is returned, or nullptr when none is.
    Object* componentOf(Object& owner, const std::function<bool(Object&)>& is) override {
        for (auto& c : static_cast<GameObject&>(owner).components())
            if (is(*c)) return c.get();
        return nullptr;
    }
    Resources& resources() override { return loader.resources_; }
    const Registry& registry() override { return loader.registry_; }
    const LayerTable& layers() const { return loader.layers_; }
    const std::string& file() const override { return file_; }

    // Object references: from the holder ("./", "../", "."), or from the scene's roots, or
    // inside a template from its root object.
    bool resolveRefs(const std::vector<std::unique_ptr<GameObject>>* sceneRoots,
                     GameObject* templateRoot) {
        // Must run only after a build without errors: a failed build has already freed objects
        // that the stored holders may point to. Both callers check this first.
        for (DeferredRef& r : refs) {
            if (first.failed()) return false;
            GameObject* target = nullptr;
            auto parts = splitPath(r.ref);
            // Only a leading "." or ".." step makes a path relative. With holder "Panel", "./Icon"
            // is its child Icon and "../Title" its sibling Title, while plain "Icon" is looked up
            // from the template root or among the scene's roots.
            bool relative = r.ref == "." || r.ref.rfind("./", 0) == 0 ||
                            r.ref.rfind("../", 0) == 0 || r.ref == "..";
            if (relative) {
                target = childByPath(r.holder, parts, 0);
            } else if (templateRoot) {
                // The path starts below the root and does not include the root's name: for a root
                // "Window" with a child "Close", the reference is "Close". In a scene the first
                // part names the root itself.
                target = childByPath(templateRoot, parts, 0);
            } else if (sceneRoots && !parts.empty()) {
                // Several roots may share a name. One that lacks the rest of the path is passed
                // over, so "UI/Score" still finds Score under a second root called "UI".
                for (auto& root : *sceneRoots)
                    if (root->name == parts[0]) {
                        target = childByPath(root.get(), parts, 1);
                        if (target) break;
                    }
            }
            if (!target) return fail(r.jsonPath, "no object at path \"" + r.ref + "\"");
            // assign gets the object, not a component; a field that wants a component can look for
            // it there through componentOf.
            std::string err = r.assign(target);
            if (!err.empty()) return fail(r.jsonPath, "\"" + r.ref + "\": " + err);
        }
        refs.clear();
        return !first.failed();
    }

    SceneLoader& loader;
    std::string file_;
    FirstError first;
    // The object whose component fields are being read; set around each readFields call and put
    // back afterwards.
    GameObject* holder = nullptr;
    std::vector<DeferredRef> refs;
};

namespace {

// Sets only the parts that are present, through the local setters, so an instance keeps its
// template's values for the rest. An unknown key fails the whole load.
bool readTransform(GameObject& go, const Json& t, LoadCtx& ctx, const std::string& path) {
    if (!t.is_object()) return ctx.fail(path, "expected an object");
    for (auto it = t.begin(); it != t.end(); ++it) {
        std::string p = path + "/" + it.key();
        const std::string& k = it.key();
        Transform& tr = go.transform();
        if (k == "position") {
            Vec3 v;
            if (!FieldCodec<Vec3>::read(v, *it, ctx, p)) return false;
            tr.setLocalPosition(v);
        } else if (k == "rotation") {
            float v = 0;
            if (!FieldCodec<float>::read(v, *it, ctx, p)) return false;
            tr.setLocalRotation(v);
        } else if (k == "scale") {
            Vec3 v{1, 1, 1};
            if (!FieldCodec<Vec3>::read(v, *it, ctx, p)) return false;
            // A scale of two numbers leaves depth unscaled: [2, 3] becomes (2, 3, 1), whatever the
            // codec put in z.
            if (it->size() == 2) v.z = 1;
            tr.setLocalScale(v);
        } else {
            return ctx.fail(p, "unknown transform field (expected position, rotation, scale)");
        }
    }
    return true;
}

// The rect counterpart of readTransform. Absent keys keep their values, so an instance can change
// sizeDelta alone and keep the template's anchors.
bool readRect(GameObject& go, const Json& t, LoadCtx& ctx, const std::string& path) {
    if (!t.is_object()) return ctx.fail(path, "expected an object");
    auto* rt = dynamic_cast<RectTransform*>(&go.transform());
    // buildObject creates its object with a rect transform when "rect" is present, so this swap
    // serves an instance that gives "rect" to a template rooted at a plain Transform. The
    // transform has to be fetched again afterwards, since it is a different component.
    if (!rt) {
        go.replaceTransform(true);
        rt = static_cast<RectTransform*>(&go.transform());
    }
    for (auto it = t.begin(); it != t.end(); ++it) {
        std::string p = path + "/" + it.key();
        const std::string& k = it.key();
        bool ok = true;
        if (k == "anchorMin")
            ok = FieldCodec<Vec2>::read(rt->anchorMin, *it, ctx, p);
        else if (k == "anchorMax")
            ok = FieldCodec<Vec2>::read(rt->anchorMax, *it, ctx, p);
        else if (k == "pivot")
            ok = FieldCodec<Vec2>::read(rt->pivot, *it, ctx, p);
        else if (k == "anchoredPosition")
            ok = FieldCodec<Vec2>::read(rt->anchoredPosition, *it, ctx, p);
        else if (k == "sizeDelta")
            ok = FieldCodec<Vec2>::read(rt->sizeDelta, *it, ctx, p);
        else if (k == "rotation") {
            float v = 0;
            ok = FieldCodec<float>::read(v, *it, ctx, p);
            rt->setLocalRotation(v);
        } else if (k == "scale") {
            Vec3 v{1, 1, 1};
            ok = FieldCodec<Vec3>::read(v, *it, ctx, p);
            if (it->size() == 2) v.z = 1;
            rt->setLocalScale(v);
        } else if (k == "z") {
            float v = 0;
            ok = FieldCodec<float>::read(v, *it, ctx, p);
            // Only depth changes here; x and y are read back and passed on as they are.
            Vec3 lp = rt->localPosition();
            rt->setLocalPosition({lp.x, lp.y, v});
        } else
            return ctx.fail(p,
                            "unknown rect field (expected anchorMin, anchorMax, pivot, "
                            "anchoredPosition, sizeDelta, rotation, scale, z)");
        if (!ok) return false;
    }
    return true;
}

// Writes each JSON field into the component through the type's FieldInfo; fields not given keep
// their present value. "type" is not a field, and "path" is skipped only for template overrides
// (allowPath). In a plain object "path" is looked up like any other key and fails unless the type
// has such a field.
bool readFields(Component& c, const TypeInfo& type, const Json& j, LoadCtx& ctx,
                const std::string& path, bool allowPath) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "type" || (allowPath && k == "path")) continue;
        std::string p = path + "/" + k;
        const FieldInfo* f = type.findField(k);
        if (!f) {
            std::string names;
            for (auto& n : type.fieldNames())
                names += (names.empty() ? "" : ", ") + n;
            return ctx.fail(p, "unknown field of " + type.name +
                                   (names.empty() ? " (it has no fields)"
                                                  : " (expected one of: " + names + ")"));
        }
        if (!f->read(c, *it, ctx, p)) return false;
    }
    return true;
}

// Returns nullptr with the error already recorded in ctx, so callers only pass the failure on.
const TypeInfo* componentType(const Json& j, LoadCtx& ctx, const std::string& path) {
    if (!j.is_object()) return ctx.fail(path, "expected a component object"), nullptr;
    auto t = j.find("type");
    if (t == j.end() || !t->is_string())
        return ctx.fail(path + "/type", "expected the component type name"), nullptr;
    const TypeInfo* type = ctx.registry().find(t->get<std::string>());
    if (!type)
        return ctx.fail(path + "/type", "unknown component type \"" + t->get<std::string>() + "\""),
               nullptr;
    return type;
}

// The fields an object and a template instance share: name, tag, layer, active, placement.
bool readObjectFields(GameObject& go, const Json& j, LoadCtx& ctx, const std::string& path) {
    // Checked before anything is read, because both keys would write to the same transform
    // component.
    if (j.contains("transform") && j.contains("rect"))
        return ctx.fail(path + "/rect", "an object has either transform or rect, not both");
    if (j.contains("name") &&
        !FieldCodec<std::string>::read(go.name, j["name"], ctx, path + "/name"))
        return false;
    if (j.contains("tag") && !FieldCodec<std::string>::read(go.tag, j["tag"], ctx, path + "/tag"))
        return false;
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) {
            // A number from 0 to 31 is taken as it is, even if the layer table has no name for it;
            // names go through the table.
            go.layer = l.get<int>();
        } else if (l.is_string()) {
            const LayerTable& layers = ctx.layers();
            int n = layers.number(l.get<std::string>());
            if (n < 0)
                return ctx.fail(path + "/layer", "unknown layer \"" + l.get<std::string>() +
                                                     "\" (expected " + layers.names() +
                                                     " or a number 0-31)");
            go.layer = n;
        } else {
            return ctx.fail(path + "/layer", "expected a layer name or a number 0-31");
        }
    }
    if (j.contains("active")) {
        bool a = true;
        if (!FieldCodec<bool>::read(a, j["active"], ctx, path + "/active")) return false;
        // Only the flag is set: the object is still being built, so no enable or disable hook may
        // run for it.
        go.setActiveSelfNoHooks(a);
    }
    if (j.contains("transform") && !readTransform(go, j["transform"], ctx, path + "/transform"))
        return false;
    if (j.contains("rect") && !readRect(go, j["rect"], ctx, path + "/rect")) return false;
    return true;
}

// Rejects the first field of `j` that is not in `known`, naming what would have been accepted.
bool onlyKnownFields(const Json& j, std::initializer_list<const char*> known, const char* problem,
                     LoadCtx& ctx, const std::string& path) {
    if (const std::string* key = firstUnknownKey(j, known))
        return ctx.fail(path + "/" + *key,
                        std::string(problem) + " (expected " + joinNames(known) + ")");
    return true;
}

// Declared ahead because buildInstance and buildObject reach each other: a template's root is
// itself built by buildObject, through the loader.
std::unique_ptr<GameObject> buildObject(const Json& j, LoadCtx& ctx, const std::string& path);

// Builds the template whole, with its own references already resolved, then lays the instance's
// fields over the result. References in the overrides belong to the outer ctx and are resolved
// later against the outer tree, so they can reach objects outside the template. "children" is not
// accepted here.
std::unique_ptr<GameObject> buildInstance(const Json& j, LoadCtx& ctx, const std::string& path) {
    if (!onlyKnownFields(
            j, {"template", "name", "tag", "layer", "transform", "rect", "active", "components"},
            "unknown field of a template instance", ctx, path))
        return nullptr;
    if (!j["template"].is_string())
        return ctx.fail(path + "/template", "expected a template path"), nullptr;
    std::string tpath = j["template"].get<std::string>();
    DataError err;
    auto root = ctx.loader.buildTemplate(tpath, err);
    // A template file that does not exist is the instance's fault and is reported at its
    // "template" field. For tpath "ui/Button" the file compared is "prefabs/ui/Button.json". Other
    // errors are adopted unchanged, so they point into the template.
    if (!root) {
        // The error names the template file itself when the template is broken.
        if (err.file == "prefabs/" + tpath + ".json" && err.kind == DataError::Kind::MissingFile)
            return ctx.fail(path + "/template", "no template \"" + tpath + "\""), nullptr;
        ctx.adopt(err);
        return nullptr;
    }
    GameObject& go = *root;
    if (!readObjectFields(go, j, ctx, path)) return nullptr;
    if (j.contains("components")) {
        const Json& comps = j["components"];
        if (!comps.is_array()) return ctx.fail(path + "/components", "expected an array"), nullptr;
        for (size_t i = 0; i < comps.size(); ++i) {
            std::string p = path + "/components/" + std::to_string(i);
            const TypeInfo* type = componentType(comps[i], ctx, p);
            if (!type) return nullptr;
            GameObject* target = &go;
            if (comps[i].contains("path")) {
                if (!comps[i]["path"].is_string())
                    return ctx.fail(p + "/path", "expected an object path"), nullptr;
                // The path starts at the instance's root without naming it, so "Body/Arm" is the
                // child Arm of the child Body. Without "path" the entry applies to the root.
                target = childByPath(&go, splitPath(comps[i]["path"].get<std::string>()), 0);
                if (!target)
                    return ctx.fail(p + "/path", "no object \"" +
                                                     comps[i]["path"].get<std::string>() +
                                                     "\" in the template"),
                           nullptr;
            }
            // The first component whose registered type passes isA(type) is changed in place, and
            // one is added only if there is none. Two entries of the same type on the same object
            // therefore both write to one component, the later entry winning for a field that both
            // give.
            Component* comp = nullptr;
            for (auto& c : target->components())
                if (c->typeInfo() && c->typeInfo()->isA(type)) {
                    comp = c.get();
                    break;
                }
            if (!comp) {
                auto made = makeComponent(ctx.registry(), *type);
                if (!made) return ctx.fail(p + "/type", type->name + " cannot be created"), nullptr;
                comp = target->addComponent(std::move(made), type);
            }
            GameObject* saved = ctx.holder;
            // Relative references start at the object that has the component, which with "path" is
            // not the instance's root.
            ctx.holder = target;
            // Fields are looked up in the type named in the JSON, even when the component found is
            // of a more derived type.
            bool ok = readFields(*comp, *type, comps[i], ctx, p, true);
            ctx.holder = saved;
            if (!ok) return nullptr;
        }
    }
    return root;
}

// Builds one object with its components and children, depth first. On a fault it returns nullptr,
// and `go` takes everything built below it along. The path grows with the recursion, as in
// "/objects/0/children/2", so an error leads to the exact place in the file.
std::unique_ptr<GameObject> buildObject(const Json& j, LoadCtx& ctx, const std::string& path) {
    if (!j.is_object()) return ctx.fail(path, "expected an object"), nullptr;
    if (j.contains("template")) return buildInstance(j, ctx, path);
    // "template" cannot occur at this point, since such objects went to buildInstance; it is
    // listed so that the error message offers it.
    if (!onlyKnownFields(j,
                         {"name", "tag", "layer", "active", "transform", "rect", "components",
                          "children", "template"},
                         "unknown object field", ctx, path))
        return nullptr;
    auto go = std::make_unique<GameObject>("GameObject", j.contains("rect"));
    if (!readObjectFields(*go, j, ctx, path)) return nullptr;
    if (j.contains("components")) {
        const Json& comps = j["components"];
        if (!comps.is_array()) return ctx.fail(path + "/components", "expected an array"), nullptr;
        for (size_t i = 0; i < comps.size(); ++i) {
            std::string p = path + "/components/" + std::to_string(i);
            const TypeInfo* type = componentType(comps[i], ctx, p);
            if (!type) return nullptr;
            auto made = makeComponent(ctx.registry(), *type);
            if (!made) return ctx.fail(p + "/type", type->name + " cannot be created"), nullptr;
            // The object owns the component before its fields are read, so a failed read needs no
            // cleanup of its own. Unlike an instance, each entry here adds a new component, also
            // when the type repeats.
            Component* comp = go->addComponent(std::move(made), type);
            GameObject* saved = ctx.holder;
            ctx.holder = go.get();
            bool ok = readFields(*comp, *type, comps[i], ctx, p, false);
            ctx.holder = saved;
            if (!ok) return nullptr;
        }
    }
    if (j.contains("children")) {
        const Json& ch = j["children"];
        if (!ch.is_array()) return ctx.fail(path + "/children", "expected an array"), nullptr;
        for (size_t i = 0; i < ch.size(); ++i) {
            auto child = buildObject(ch[i], ctx, path + "/children/" + std::to_string(i));
            if (!child) return nullptr;
            go->addChild(std::move(child));
        }
    }
    return go;
}

}  // namespace

SceneLoader::SceneLoader(Registry& registry, Resources& resources, const LayerTable& layers)
    : registry_(registry), resources_(resources), layers_(layers) {}

// Finds and reads the text of a scene without parsing it. "Menu" is a name and becomes
// "scenes/Menu.json" in the resource roots; "levels/One.json" is a path, is read directly and
// gives the scene name "One". On failure err.file holds the name or path as the caller gave it.
bool SceneLoader::readScene(const std::string& nameOrPath, std::string& sceneName,
                            std::string& file, std::string& text, DataError& err) const {
    namespace fs = std::filesystem;
    // The size test leaves the bare string ".json" a name, as nothing stands before the extension.
    bool isPath = nameOrPath.find('/') != std::string::npos ||
                  (nameOrPath.size() > 5 && nameOrPath.substr(nameOrPath.size() - 5) == ".json");
    if (isPath) {
        file = nameOrPath;
        sceneName = fs::path(nameOrPath).stem().string();
        DataError why;
        if (!readDataFile(nameOrPath, FileKind::Data, text, why)) {
            std::error_code ec;
            // The error_code overload of exists does not throw for a failed file query; it returns
            // false, and the error then counts as a missing file.
            err = {nameOrPath, "", "cannot read the scene file: " + why.message,
                   fs::exists(nameOrPath, ec) ? DataError::Kind::Unreadable
                                              : DataError::Kind::MissingFile};
            return false;
        }
        return true;
    }
    sceneName = nameOrPath;
    file = "scenes/" + nameOrPath + ".json";
    DataError why;
    if (!resources_.readText(file, text, why)) {
        bool missing = why.kind == DataError::Kind::MissingFile;
        err = {nameOrPath, "",
               missing ? "unknown scene (no resources/scenes/" + nameOrPath + ".json)" : why.str(),
               missing ? DataError::Kind::MissingFile : DataError::Kind::Unreadable};
        return false;
    }
    return true;
}

// Builds a scene from a parsed document. All roots are added before references are resolved, so an
// object may refer to a root further down the file. The scene returned is not yet live.
std::unique_ptr<Scene> SceneLoader::buildScene(const Json& doc, const std::string& file,
                                               const std::string& sceneName, DataError& err) {
    LoadCtx ctx(*this, file);
    auto scene = std::make_unique<Scene>(sceneName);
    if (!doc.is_object()) {
        ctx.fail("", "expected an object with \"objects\"");
    } else {
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") ctx.fail("/" + it.key(), "unknown field (expected objects)");
        if (!ctx.first.failed()) {
            auto objs = doc.find("objects");
            if (objs == doc.end() || !objs->is_array()) {
                ctx.fail("/objects", "expected an array of objects");
            } else {
                for (size_t i = 0; i < objs->size() && !ctx.first.failed(); ++i) {
                    auto go = buildObject((*objs)[i], ctx, "/objects/" + std::to_string(i));
                    if (go) scene->addRoot(std::move(go));
                }
            }
        }
    }
    if (!ctx.first.failed()) ctx.resolveRefs(&scene->roots(), nullptr);
    if (ctx.first.failed()) {
        err = ctx.first.error();
        return nullptr;
    }
    return scene;
}

// Builds a new copy on each call; the caller owns it and it has no parent yet. For that reason a
// "../" reference inside the template cannot climb above the template's root.
std::unique_ptr<GameObject> SceneLoader::buildTemplate(const std::string& path, DataError& err) {
    std::string file = "prefabs/" + path + ".json";
    // A template that contains itself would recurse without end. The outermost call sees depth_ 0
    // and the seventeenth nested one sees 16, so the eighteenth is refused.
    if (depth_ > 16) {
        err = {file, "/", "templates nest too deeply (a template that contains itself?)"};
        return nullptr;
    }
    auto doc = resources_.json(file, err);
    if (!doc) return nullptr;
    LoadCtx ctx(*this, file);
    ++depth_;
    auto root = buildObject(*doc, ctx, "");
    // Has to match the increment whether or not the build succeeded, or later builds would start
    // with less depth left.
    --depth_;
    if (root && !ctx.first.failed()) ctx.resolveRefs(nullptr, root.get());
    if (ctx.first.failed()) {
        err = ctx.first.error();
        return nullptr;
    }
    return root;
}

// Checks a template by building it and throwing the copy away. Successes are remembered by path,
// so many fields naming one template cost one build; failures are not, so each call fills err
// again.
bool SceneLoader::validateTemplate(const std::string& path, DataError& err) {
    if (validTemplates_.count(path)) return true;
    // Also ends the recursion when a Prefab field leads back to its own template: each level
    // validates the next until the depth limit, where this answer lets the builds finish. Nothing
    // is remembered here, because nothing was built.
    if (depth_ > 16) return true;  // the outer build reports the cycle
    auto root = buildTemplate(path, err);
    if (!root) return false;
    validTemplates_.insert(path);
    return true;
}

// Validates the named template while the field is read, so a broken one fails the load and not a
// later instantiate. Null gives an empty Prefab.
bool FieldCodec<Prefab>::read(Prefab& out, const Json& j, LoadContext& ctx,
                              const std::string& path) {
    if (j.is_null()) return out = {}, true;
    if (!j.is_string()) return ctx.fail(path, "expected a template path or null");
    out.path = j.get<std::string>();
    World* e = World::current();
    // Without a current world there is no loader to ask, and the path is accepted unchecked.
    if (!e) return true;
    DataError err;
    if (!e->loader().validateTemplate(out.path, err)) {
        if (err.kind == DataError::Kind::MissingFile)
            return ctx.fail(path, "no template \"" + out.path + "\"");
        return ctx.fail(path, "template \"" + out.path + "\" is invalid: " + err.str());
    }
    return true;
}

namespace {
// Builds a fresh copy of the template and hangs it under `parent` (or the active scene); no
// hooks have run yet.
GameObject* placeCopy(World& e, const Prefab& prefab, Transform* parent) {
    DataError err;
    auto root = e.loader().buildTemplate(prefab.path, err);
    if (!root) {
        log::error(err.str());
        return nullptr;
    }
    GameObject* raw = root.get();
    if (parent)
        parent->gameObject().addChild(std::move(root));
    else if (Scene* s = e.activeScene())
        s->addRoot(std::move(root));
    else
        return nullptr;
    return raw;
}
}  // namespace

// Returns nullptr when there is no world, the prefab is unset or the copy cannot be built or
// placed.
GameObject* instantiate(const Prefab& prefab, Vec3 position, float rotation, Transform* parent) {
    World* e = World::current();
    if (!e || !prefab) return nullptr;
    GameObject* raw = placeCopy(*e, prefab, parent);
    if (!raw) return nullptr;
    // Placed after it has its parent and before bringToLife, so that code run by bringToLife finds
    // the object where it was asked for.
    raw->transform().setPosition(position);
    raw->transform().setRotation(rotation);
    e->bringToLife({raw});
    return raw;
}

// Leaves the copy's transform as the template gives it, relative to the parent when there is one.
GameObject* instantiate(const Prefab& prefab, Transform* parent) {
    World* e = World::current();
    if (!e || !prefab) return nullptr;
    GameObject* raw = placeCopy(*e, prefab, parent);
    if (raw) e->bringToLife({raw});
    return raw;
}

}  // namespace quorvel
