/*
 * Answers the dependency check from a process-wide simulated status, or Available when none is
 * set. A check reads that setting as it is created, a job stores the answer, and the caller polls
 * or finishes the job before reading it.
 */
#include "engine/services/Analytics.h"

#include "engine/core/InlineJobService.h"
#include "engine/scene/World.h"

namespace quorvel {

namespace {
// -1 stands for no simulation; other values are a DependencyStatus cast to int, so 0 simulates
// Available.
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
    return "UnavailableOther";
}

DependencyCheck::DependencyCheck(JobService& jobs) {
    // Read before the job starts, so a later simulateStatus or resetSimulation doesn't change a
    // check already under way.
    int sim = gSimulated.load();
    job_ = jobs.run("analytics dependency check", [this, sim] {
        // The desktop build has everything it needs.
        answer_ = sim < 0 ? int(DependencyStatus::Available) : sim;
    });
}

std::shared_ptr<DependencyCheck> AnalyticsService::checkAndFixDependenciesAsync() {
    if (World* game = World::current()) return std::make_shared<DependencyCheck>(game->jobs());
    // Outside a game the check answers at once.
    InlineJobService here;
    // The job service is a local, so the job has to finish before this function returns.
    auto check = std::make_shared<DependencyCheck>(here);
    check->finish();
    return check;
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
