#include "framework/AnalyticsStartup.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <chrono>

namespace quorvel {

void AnalyticsStartup::Start() {
    auto f = AnalyticsService::checkAndFixDependenciesAsync();
    // Headless runs take the answer at once, so they stay reproducible.
    if (World::current()->options().headless) f.wait();
    startCoroutine(waitForAnswer(f), "analytics");
}

Routine AnalyticsStartup::waitForAnswer(std::shared_future<DependencyStatus> f) {
    WaitUntil ready{
        [f] { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    co_await ready;
    DependencyStatus s = f.get();
    if (s == DependencyStatus::Available)
        app = AnalyticsService::defaultInstance();
    else
        log::error(std::string("Could not resolve all analytics dependencies: ") + toString(s));
    answered_ = true;
}

}  // namespace quorvel
