// The desktop runs background work on worker threads; QUORVEL_JOBS=inline runs it on the main
// thread between frames instead, as a build without threads does.
#include "engine/core/InlineJobService.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"

#include <cstdlib>
#include <string_view>

namespace quorvel {

std::unique_ptr<JobService> makeJobService(bool inlineJobs) {
    const char* asked = std::getenv("QUORVEL_JOBS");
    if (inlineJobs || (asked && std::string_view(asked) == "inline")) {
        log::info("jobs: background work runs on the main thread between frames");
        return std::make_unique<InlineJobService>();
    }
    return std::make_unique<WorkerPool>();
}

}  // namespace quorvel
