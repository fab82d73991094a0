#pragma once
// The analytics service. It only answers its dependency check; nothing is ever sent.

#include <functional>
#include <future>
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

class AnalyticsService {
public:
    // Answers on a worker thread; the caller polls the future from the main thread.
    static std::shared_future<DependencyStatus> checkAndFixDependenciesAsync();
    static AnalyticsService* defaultInstance();
    // Tests make the check answer something else.
    static void simulateStatus(DependencyStatus s);
    static void resetSimulation();
};

}  // namespace quorvel
