#pragma once
// Prepares, in the background, the pictures of scenes the game will open soon, into the
// picture cache on disk, so that on a machine's first run those scenes load without
// rasterising. It holds no pixels: each picture is made, written and let go. It runs at a
// lower priority than the frame, one scene read or one picture per slice, and stops at the
// next picture when this goes.

#include "engine/core/JobService.h"

#include <string>
#include <vector>

namespace quorvel {

class Resources;
class SceneLoader;

class PictureWarmup {
public:
    PictureWarmup(JobService& jobs, const SceneLoader& loader, Resources& resources,
                  std::vector<std::string> scenes, std::vector<std::string> pictures = {});
    ~PictureWarmup();
    PictureWarmup(const PictureWarmup&) = delete;
    PictureWarmup& operator=(const PictureWarmup&) = delete;

    bool done() const { return job_.done(); }
    // Finishes the work here (tests); how many copies it made.
    size_t wait();

private:
    JobStep slice();

    const SceneLoader& loader_;
    Resources& resources_;
    std::vector<std::string> scenes_, pictures_;
    size_t nextScene_ = 0;
    std::vector<std::string> queue_;  // the pictures of the scene read last, then the named ones
    size_t nextPicture_ = 0;
    bool namedQueued_ = false;
    size_t made_ = 0;
    Job job_;  // last: cancelled before the rest goes
};

}  // namespace quorvel
