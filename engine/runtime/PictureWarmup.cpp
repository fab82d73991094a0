/*
 * Walks a list of scenes, then a list of loose pictures, on one background thread and has the
 * resources prepare each picture on disk. The constructor starts the thread, the destructor raises
 * a stop flag and waits, and the count of copies made comes back through the future. The loader
 * and resources are captured by reference, so both must outlive this object.
 */
#include "engine/runtime/PictureWarmup.h"

#include "engine/resources/Resources.h"
#include "engine/runtime/ScenePrefetch.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quorvel {

namespace {
// On a machine with few cores the frame comes first.
void lowerThisThreadsPriority() {
#ifdef __linux__
    // Linux keeps niceness per thread, so passing the thread id slows this worker alone.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}
}  // namespace

PictureWarmup::PictureWarmup(const SceneLoader& loader, Resources& resources,
                             std::vector<std::string> scenes, std::vector<std::string> pictures) {
    worker_ = std::async(std::launch::async, [this, &loader, &resources, scenes = std::move(scenes),
                                              pictures = std::move(pictures)] {
        lowerThisThreadsPriority();
        return run(loader, resources, scenes, pictures);
    });
}

PictureWarmup::~PictureWarmup() {
    stop_ = true;
    if (worker_.valid()) worker_.wait();
}

bool PictureWarmup::done() const {
    return !worker_.valid() ||
           worker_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

size_t PictureWarmup::wait() {
    // A future can be read once; get() leaves it invalid, so later calls return the count kept in
    // made_.
    if (worker_.valid()) made_ = worker_.get();
    return made_;
}

size_t PictureWarmup::run(const SceneLoader& loader, Resources& resources,
                          const std::vector<std::string>& scenes,
                          const std::vector<std::string>& pictures) {
    size_t made = 0;
    auto prepare = [&](const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            if (stop_) return false;
            if (resources.prepareOnDisk(path)) ++made;
        }
        return true;
    };
    for (const std::string& name : scenes) {
        // A scene that does not read is reported by its own load, not here.
        ParsedScene p = readAndParseScene(loader, name);
        // False keeps the template and skeleton files from staying parsed in memory; a stop during
        // prepare ends the whole run with the count so far.
        if (p.ok && !prepare(ScenePrefetch::picturePaths(p.doc, resources, false))) return made;
    }
    prepare(pictures);
    return made;
}

}  // namespace quorvel
