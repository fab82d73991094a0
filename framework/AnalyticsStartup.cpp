/*
 * Starts the dependency check, then lets a coroutine wait for its answer and either keep the
 * service or log the failure.
 */
#include "framework/AnalyticsStartup.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace quorvel {

void AnalyticsStartup::Start() {
    auto check = AnalyticsService::checkAndFixDependenciesAsync();
    // Headless runs take the answer at once, so they stay reproducible.
    if (World::current()->options().headless) check->finish();
    startCoroutine(waitForAnswer(check), "analytics");
}

Routine AnalyticsStartup::waitForAnswer(std::shared_ptr<DependencyCheck> check) {
    // The lambda holds its own shared pointer, so the check stays alive while the routine is
    // suspended.
    WaitUntil ready{[check] { return check->ready(); }};
    co_await ready;
    DependencyStatus s = check->status();
    if (s == DependencyStatus::Available)
        app = AnalyticsService::defaultInstance();
    else
        log::error(std::string("Could not resolve all analytics dependencies: ") + toString(s));
    // Set on both outcomes: answered() tells that the check ended, not that app is set.
    answered_ = true;
}

}  // namespace quorvel
