#pragma once
// Runs background jobs on worker threads: a few for normal jobs and one at a lower priority
// than the frame (on a machine with few cores the frame comes first). The threads start with
// the first job; jobs still queued when the pool goes are dropped (their owners finish or
// cancel them before).

#include "engine/core/JobService.h"

#include <deque>
#include <thread>

namespace quorvel {

class WorkerPool final : public JobService {
public:
    // 0: as many as the machine has cores to spare, one to three.
    explicit WorkerPool(unsigned normalWorkers = 0);
    ~WorkerPool() override;

    void runSlices(double) override {}
    bool threaded() const override { return true; }
    size_t busy() const override;

protected:
    void enqueue(std::shared_ptr<JobState> state) override;

private:
    void work(bool low);

    unsigned normalWorkers_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::shared_ptr<JobState>> normal_, low_;
    size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace quorvel
