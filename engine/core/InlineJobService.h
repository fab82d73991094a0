#pragma once
// Runs background jobs on the thread that calls runSlices(), a slice at a time, for builds
// without threads: the host gives it what is left of each frame. Normal jobs go first, in
// turn; low-priority ones get the time the others leave.

#include "engine/core/JobService.h"

#include <deque>

namespace quorvel {

class InlineJobService final : public JobService {
public:
    InlineJobService() = default;
    ~InlineJobService() override;

    void runSlices(double seconds) override;
    bool threaded() const override { return false; }
    size_t busy() const override;

protected:
    void enqueue(std::shared_ptr<JobState> state) override;

private:
    mutable std::mutex mutex_;
    std::deque<std::shared_ptr<JobState>> normal_, low_;
};

}  // namespace quorvel
