#include "engine/runtime/ScenePrefetch.h"

#include "engine/resources/Resources.h"
#include "engine/scene/SceneLoader.h"

#include <set>

namespace quorvel {

ParsedScene readAndParseScene(const SceneLoader& loader, const std::string& nameOrPath) {
    ParsedScene r;
    std::string text;
    if (!loader.readScene(nameOrPath, r.sceneName, r.file, text, r.err)) return r;
    auto j = parseJson(text, r.file, r.err);
    if (!j) return r;
    r.doc = std::move(*j);
    r.ok = true;
    return r;
}

namespace {

// Could name a file under the resources: a folder path with nothing odd in it.
bool looksLikePath(const std::string& s) {
    if (s.size() < 3 || s.size() > 200 || s.find('/') == std::string::npos) return false;
    if (s.front() == '/' || s.front() == '.' || s.find("..") != std::string::npos) return false;
    for (char c : s)
        if (c == ' ' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
    return true;
}

struct PathWalk {
    Resources& resources;
    std::set<std::string> seen, templates;
    std::vector<std::string> out;

    void walk(const Json& j, int depth) {
        if (depth > 64) return;
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if (!looksLikePath(s) || !seen.insert(s).second) return;
            if (resources.spriteExists(s)) {
                out.push_back(s);
            } else if (templates.size() < 256 && templates.insert(s).second) {
                // A template named by an instance or by a field: its pictures come too.
                DataError err;
                if (!resources.findFile("prefabs/" + s + ".json").empty())
                    if (auto doc = resources.json("prefabs/" + s + ".json", err))
                        walk(*doc, depth + 1);
            }
            return;
        }
        if (j.is_object() || j.is_array())
            for (const Json& v : j)
                walk(v, depth + 1);
    }
};

}  // namespace

std::vector<std::string> ScenePrefetch::picturePaths(const Json& doc, Resources& resources) {
    PathWalk w{resources, {}, {}, {}};
    w.walk(doc, 0);
    return std::move(w.out);
}

ScenePrefetch::ScenePrefetch(const SceneLoader& loader, Resources& resources, std::string name,
                             bool pictures)
    : name_(std::move(name)) {
    worker_ = std::async(std::launch::async, [this, &loader, &resources, pictures] {
        return run(loader, resources, pictures);
    });
}

ScenePrefetch::~ScenePrefetch() {
    stop_ = true;
    if (worker_.valid()) worker_.wait();
}

ParsedScene ScenePrefetch::run(const SceneLoader& loader, Resources& resources, bool pictures) {
    ParsedScene p = readAndParseScene(loader, name_);
    if (!p.ok || !pictures) return p;
    for (const std::string& path : picturePaths(p.doc, resources)) {
        if (stop_) break;
        // With pictures decoded on load this prepares the pixels; otherwise it is only a
        // lookup, and the pixels wait for whoever reads them.
        if (SpritePtr s = resources.sprite(path)) pictures_.push_back(std::move(s));
    }
    return p;
}

bool ScenePrefetch::ready() const {
    return !worker_.valid() ||
           worker_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

ParsedScene ScenePrefetch::take() {
    if (!worker_.valid()) return {};
    return worker_.get();
}

}  // namespace quorvel
