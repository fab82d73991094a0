/*
 * Keeps two queues under one mutex and runs their jobs on the thread that calls runSlices(). A job
 * with more to do comes back through enqueue() to the end of its queue, so jobs of equal priority
 * take turns.
 */
#include "engine/core/InlineJobService.h"

#include <chrono>

namespace quorvel {

InlineJobService::~InlineJobService() {
    detachAll();
}

void InlineJobService::enqueue(std::shared_ptr<JobState> state) {
    std::lock_guard lock(mutex_);
    (state->priority == JobPriority::Low ? low_ : normal_).push_back(std::move(state));
}

size_t InlineJobService::busy() const {
    std::lock_guard lock(mutex_);
    return normal_.size() + low_.size();
}

void InlineJobService::runSlices(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    // The time is tested after a slice, so even a budget of 0 runs one.
    do {
        std::shared_ptr<JobState> next;
        {
            std::lock_guard lock(mutex_);
            auto& queue = normal_.empty() ? low_ : normal_;
            if (queue.empty()) return;
            next = std::move(queue.front());
            queue.pop_front();
        }
        // The mutex is free again here, because a job that continues re-enters enqueue(), which
        // locks it.
        runQueued(next);
    } while (Clock::now() < end);
}

}  // namespace quorvel
