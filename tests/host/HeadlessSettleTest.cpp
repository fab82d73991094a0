// A headless run's frames take no real time, so what a scene loads on workers is settled before
// a capture: jobs that start more jobs are all taken in, no game time passes while they run,
// and a scene that never stops starting work is given up on in time.
#include "engine/core/JobService.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quorvel::testing {
namespace {

// Loads in steps: each finished job is taken in by a frame, which starts the next one.
class StepLoader : public Behaviour {
public:
    int steps = 3;
    bool endless = false;  // starts another job every frame, for ever
    int taken = 0;

    void Update() override {
        if (job_.valid() && !job_.done()) return;
        if (job_.valid()) ++taken;
        job_ = Job();
        if (endless || taken < steps)
            job_ = World::current()->jobs().run(
                "step", [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    }

private:
    Job job_;
};

class HeadlessSettleTest : public GameFixture {
protected:
    void loadLoader(const std::string& fields) {
        DataError err;
        ASSERT_TRUE(load(
            R"({ "name": "Loader", "components": [ { "type": "StepLoader")" + fields + " } ] }",
            err))
            << err.str();
    }
    void SetUp() override {
        GameFixture::SetUp();
        registerEngineTypes(registry);
        registry.type<StepLoader>("StepLoader")
            .field("steps", &StepLoader::steps)
            .field("endless", &StepLoader::endless);
        startHost();
    }
};

TEST_F(HeadlessSettleTest, WorkThatStartsMoreWorkIsAllTakenInWithoutGameTimePassing) {
    loadLoader("");
    auto* loader = find<StepLoader>("Loader");
    ASSERT_TRUE(loader);
    const double before = engine().time();
    EXPECT_TRUE(host->settle(10));
    EXPECT_EQ(loader->taken, 3);
    EXPECT_EQ(engine().time(), before);
    // Later frames run at their own length again.
    host->step();
    EXPECT_GT(engine().time(), before);
}

TEST_F(HeadlessSettleTest, AScenePastSettlingIsGivenUpOnInTime) {
    loadLoader(R"(, "endless": true)");
    EXPECT_FALSE(host->settle(0.3));
}

}  // namespace
}  // namespace quorvel::testing
