/*
 * Each slice takes the first work it finds: the next queued picture, else the next scene, whose
 * pictures refill the queue, else the named pictures, queued once. So scenes are read one at a
 * time, and each one's pictures are finished before the next is opened.
 */
#include "engine/runtime/PictureWarmup.h"

#include "engine/resources/Resources.h"
#include "engine/runtime/ScenePrefetch.h"

namespace quorvel {

PictureWarmup::PictureWarmup(JobService& jobs, const SceneLoader& loader, Resources& resources,
                             std::vector<std::string> scenes, std::vector<std::string> pictures)
    : loader_(loader),
      resources_(resources),
      scenes_(std::move(scenes)),
      pictures_(std::move(pictures)) {
    job_ = jobs.start(
        "picture warm-up", [this] { return slice(); }, JobPriority::Low);
}

PictureWarmup::~PictureWarmup() {
    job_.cancel();
}

// The job writes made_ without a lock, so it must finish before the count is read.
size_t PictureWarmup::wait() {
    job_.finish();
    return made_;
}

JobStep PictureWarmup::slice() {
    if (nextPicture_ < queue_.size()) {
        if (resources_.prepareOnDisk(queue_[nextPicture_++])) ++made_;
        return JobStep::More;
    }
    if (nextScene_ < scenes_.size()) {
        // A scene that does not read is reported by its own load, not here.
        ParsedScene p = readAndParseScene(loader_, scenes_[nextScene_++]);
        // A failed read leaves an empty queue, so the next slice moves on to the following scene
        // or the named pictures.
        queue_ = p.ok ? ScenePrefetch::picturePaths(p.doc, resources_, false)
                      : std::vector<std::string>{};
        nextPicture_ = 0;
        return JobStep::More;
    }
    if (!namedQueued_) {
        namedQueued_ = true;
        queue_ = std::move(pictures_);
        nextPicture_ = 0;
        return queue_.empty() ? JobStep::Done : JobStep::More;
    }
    return JobStep::Done;
}

}  // namespace quorvel
