#include "engine/core/WorkerPool.h"

#include <algorithm>

// The address sanitizer brings its own allocator, which glibc's trim knows nothing of.
#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__GLIBC__) && !defined(QUORVEL_OWN_ALLOCATOR)
#define QUORVEL_TRIM_HEAPS 1
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace quorvel {

namespace {
// A worker that lives on keeps the memory its jobs let go in its own heap; handing it back when
// the work is over keeps the game as small as threads that end would.
void returnFreedMemory() {
#ifdef QUORVEL_TRIM_HEAPS
    malloc_trim(0);
#endif
}

void lowerThisThreadsPriority() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}
}  // namespace

WorkerPool::WorkerPool(unsigned normalWorkers) : normalWorkers_(normalWorkers) {
    if (normalWorkers_ == 0) {
        unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        normalWorkers_ = std::clamp(cores - 1, 1u, 3u);
    }
}

WorkerPool::~WorkerPool() {
    detachAll();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void WorkerPool::enqueue(std::shared_ptr<JobState> state) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        if (threads_.empty()) {
            for (unsigned i = 0; i < normalWorkers_; ++i)
                threads_.emplace_back([this] { work(false); });
            threads_.emplace_back([this] { work(true); });
        }
        (state->priority == JobPriority::Low ? low_ : normal_).push_back(std::move(state));
    }
    queued_.notify_all();
}

size_t WorkerPool::busy() const {
    std::lock_guard lock(mutex_);
    return normal_.size() + low_.size() + running_;
}

void WorkerPool::work(bool low) {
    if (low) lowerThisThreadsPriority();
    auto& queue = low ? low_ : normal_;
    for (;;) {
        std::shared_ptr<JobState> next;
        {
            std::unique_lock lock(mutex_);
            if (queue.empty() && !stopping_) {
                lock.unlock();
                returnFreedMemory();
                lock.lock();
            }
            queued_.wait(lock, [&] { return stopping_ || !queue.empty(); });
            if (stopping_) return;
            next = std::move(queue.front());
            queue.pop_front();
            ++running_;
        }
        runQueued(next);
        std::lock_guard lock(mutex_);
        --running_;
    }
}

}  // namespace quorvel
