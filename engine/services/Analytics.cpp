/*
 * Answers a dependency check with Available, or with a status set beforehand through
 * simulateStatus. The override is one process-wide atomic, so it affects later checks from any
 * thread until resetSimulation clears it.
 */
#include "engine/services/Analytics.h"

#include <atomic>

namespace quorvel {

namespace {
// -1 means no override; the enum starts at 0, so Available can be simulated too.
std::atomic<int> gSimulated{-1};
}

const char* toString(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only for a value outside the enum.
    return "UnavailableOther";
}

std::shared_future<DependencyStatus> AnalyticsService::checkAndFixDependenciesAsync() {
    // Copied before the worker starts, so changing the override later doesn't affect a check under
    // way. Dropping the last copy of the returned future waits for the worker.
    int sim = gSimulated.load();
    return std::async(std::launch::async,
                      [sim] {
                          // The desktop build has everything it needs.
                          return sim < 0 ? DependencyStatus::Available
                                         : static_cast<DependencyStatus>(sim);
                      })
        .share();
}

AnalyticsService* AnalyticsService::defaultInstance() {
    static AnalyticsService instance;
    return &instance;
}

void AnalyticsService::simulateStatus(DependencyStatus s) {
    gSimulated = static_cast<int>(s);
}
void AnalyticsService::resetSimulation() {
    gSimulated = -1;
}

}  // namespace quorvel
