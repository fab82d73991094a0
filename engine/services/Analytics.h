#pragma once
// The analytics service. It only answers its dependency check; nothing is ever sent.

#include "engine/core/JobService.h"

#include <atomic>
#include <memory>
#include <string>

namespace quorvel {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* toString(DependencyStatus s);

// A dependency check under way: its answer is there once ready() holds.
class DependencyCheck {
public:
    explicit DependencyCheck(JobService& jobs);
    bool ready() const { return job_.done(); }
    // Takes the answer now (checking here if the job has not).
    void finish() { job_.finish(); }
    DependencyStatus status() const { return DependencyStatus(answer_.load()); }

private:
    std::atomic<int> answer_{int(DependencyStatus::UnavailableOther)};
    Job job_;
};

class AnalyticsService {
public:
    // Answers as a job of the running game; the caller polls it from the main thread.
    static std::shared_ptr<DependencyCheck> checkAndFixDependenciesAsync();
    static AnalyticsService* defaultInstance();
    // Tests make the check answer something else.
    static void simulateStatus(DependencyStatus s);
    static void resetSimulation();
};

}  // namespace quorvel
