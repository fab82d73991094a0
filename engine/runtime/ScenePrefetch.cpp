#include "engine/runtime/ScenePrefetch.h"

#include "engine/resources/Resources.h"
#include "engine/scene/SceneLoader.h"

#include <cctype>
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

// A bare name, as skeletons are named.
bool looksLikeName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

struct PathWalk {
    Resources& resources;
    bool keepFiles;
    std::set<std::string> seen, files;
    std::vector<std::string> out;

    void walk(const Json& j, int depth) {
        if (depth > 64) return;
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if (!seen.insert(s).second) return;
            // A template named by an instance or a field brings its pictures, and so does a
            // skeleton (its attachments); a picture may share its name with a template.
            if (looksLikePath(s) && resources.spriteExists(s)) out.push_back(s);
            if (looksLikePath(s) || looksLikeName(s)) follow("prefabs/" + s + ".json", depth);
            if (looksLikeName(s)) follow("skeletons/" + s + ".json", depth);
            return;
        }
        if (j.is_object() || j.is_array())
            for (const Json& v : j)
                walk(v, depth + 1);
    }

    void follow(const std::string& file, int depth) {
        if (files.size() >= 512 || files.count(file) || resources.findFile(file).empty()) return;
        files.insert(file);
        DataError err;
        if (keepFiles) {
            if (auto doc = resources.json(file, err)) walk(*doc, depth + 1);
            return;
        }
        std::string text;
        if (DataError ignored; !resources.readText(file, text, ignored)) return;
        if (auto doc = parseJson(text, file, err)) walk(*doc, depth + 1);
    }
};

}  // namespace

std::vector<std::string> ScenePrefetch::picturePaths(const Json& doc, Resources& resources,
                                                     bool keepFiles) {
    PathWalk w{resources, keepFiles, {}, {}, {}};
    w.walk(doc, 0);
    return std::move(w.out);
}

ScenePrefetch::ScenePrefetch(JobService& jobs, const SceneLoader& loader, Resources& resources,
                             std::string name, bool pictures)
    : loader_(loader), resources_(resources), name_(std::move(name)), wantPictures_(pictures) {
    job_ = jobs.start("scene prefetch " + name_, [this] { return slice(); });
}

ScenePrefetch::~ScenePrefetch() {
    job_.cancel();
}

JobStep ScenePrefetch::slice() {
    if (!read_) {
        read_ = true;
        parsed_ = readAndParseScene(loader_, name_);
        if (!parsed_.ok || !wantPictures_) return JobStep::Done;
        paths_ = picturePaths(parsed_.doc, resources_);
        return JobStep::More;
    }
    if (nextPath_ >= paths_.size()) return JobStep::Done;
    // With pictures decoded on load this prepares the pixels; otherwise it is only a lookup,
    // and the pixels wait for whoever reads them.
    if (SpritePtr s = resources_.sprite(paths_[nextPath_++])) pictures_.push_back(std::move(s));
    return nextPath_ < paths_.size() ? JobStep::More : JobStep::Done;
}

ParsedScene ScenePrefetch::take() {
    if (!job_.valid()) return {};
    job_.finish();
    job_ = Job();
    return std::move(parsed_);
}

}  // namespace quorvel
