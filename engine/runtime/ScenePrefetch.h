#pragma once
// A scene read and parsed in the background, with the pictures it names (in its own file and in
// the templates it uses) prepared there too, so the load that follows only builds objects. Started
// while the screen is covered; the pictures are held until the prefetch goes, so a load that
// fails or never comes leaves nothing behind once the resources let go of what is unused.

#include "engine/core/JobService.h"
#include "engine/core/Json.h"
#include "engine/resources/Sprite.h"

#include <string>
#include <vector>

namespace quorvel {

class Resources;
class SceneLoader;

struct ParsedScene {
    bool ok = false;
    Json doc;
    std::string sceneName, file;
    DataError err;
};

// Reads and parses a scene file by name or path (any thread).
ParsedScene readAndParseScene(const SceneLoader& loader, const std::string& nameOrPath);

class ScenePrefetch {
public:
    // `pictures` off: only the file is read and parsed.
    ScenePrefetch(JobService& jobs, const SceneLoader& loader, Resources& resources,
                  std::string name, bool pictures = true);
    ~ScenePrefetch();  // stops at the next picture
    ScenePrefetch(const ScenePrefetch&) = delete;
    ScenePrefetch& operator=(const ScenePrefetch&) = delete;

    const std::string& name() const { return name_; }
    bool ready() const { return job_.done(); }
    // Finishes the work (here, or waiting for a slice under way); the parsed scene, once.
    ParsedScene take();
    // The pictures prepared so far (for the load and for tests).
    const std::vector<SpritePtr>& pictures() const { return pictures_; }

    // The picture paths a scene document names, with the templates and skeletons it uses, each
    // once, in the order met. `keepFiles`: the files read stay parsed in `resources` for the
    // load that follows; off, they go when the walk ends.
    static std::vector<std::string> picturePaths(const Json& doc, Resources& resources,
                                                 bool keepFiles = true);

private:
    JobStep slice();

    const SceneLoader& loader_;
    Resources& resources_;
    std::string name_;
    bool wantPictures_;
    bool read_ = false;
    ParsedScene parsed_;
    std::vector<std::string> paths_;
    size_t nextPath_ = 0;
    std::vector<SpritePtr> pictures_;  // written by the job only, read after take()
    Job job_;                          // last: cancelled before the rest goes
};

}  // namespace quorvel
