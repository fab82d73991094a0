#pragma once
// Before its first frame, asks the analytics service for its dependency check and keeps the
// service when it is available; otherwise logs one error naming the status.

#include "engine/services/Analytics.h"
#include "framework/Singleton.h"

namespace quorvel {

class AnalyticsStartup : public Singleton<AnalyticsStartup> {
public:
    AnalyticsService* app = nullptr;
    bool answered() const { return answered_; }

protected:
    void Start() override;

private:
    Routine waitForAnswer(std::shared_ptr<DependencyCheck> check);
    bool answered_ = false;
};

}  // namespace quorvel
