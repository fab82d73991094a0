// The browser build runs without threads (a plain static server can serve it, with no
// cross-origin isolation): background work runs on the main thread between frames.
#include "engine/core/InlineJobService.h"

namespace quorvel {

std::unique_ptr<JobService> makeJobService(bool /*inlineJobs*/) {
    return std::make_unique<InlineJobService>();
}

}  // namespace quorvel
