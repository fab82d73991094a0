// The one service for background work, with workers and without: every job runs to its end
// through slices, parks while it waits, can be finished or cancelled from the main thread
// without waiting on a whole job, and never runs after its ticket is gone.
#include "engine/core/InlineJobService.h"
#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace quorvel;

namespace {

struct Kind {
    const char* name;
    std::function<std::unique_ptr<JobService>()> make;
};

class JobServiceTest : public ::testing::TestWithParam<Kind> {
protected:
    std::unique_ptr<JobService> jobs = GetParam().make();

    // Gives the service time to work: slices here for the inline one, a short pause for the
    // workers; true once `done` holds.
    bool runUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            jobs->runSlices(0.001);
            if (jobs->threaded()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

TEST_P(JobServiceTest, AJobRunsSliceBySliceToItsEndAndIsDoneOnlyThen) {
    std::atomic<int> slices{0};
    Job job = jobs->start("count", [&] { return ++slices < 5 ? JobStep::More : JobStep::Done; });
    EXPECT_TRUE(runUntil([&] { return job.done(); }));
    EXPECT_EQ(slices, 5);
    jobs->runSlices(0.01);
    EXPECT_EQ(slices, 5) << "a finished job ran again";
}

TEST_P(JobServiceTest, FinishDoesWhatIsLeftOnTheCallingThread) {
    // Nothing else runs the inline service's jobs: finish must not wait for runSlices.
    std::atomic<int> slices{0};
    Job job = jobs->start("count", [&] { return ++slices < 50 ? JobStep::More : JobStep::Done; });
    EXPECT_TRUE(job.finish());
    EXPECT_TRUE(job.done());
    EXPECT_EQ(slices, 50);
}

TEST_P(JobServiceTest, AWaitingJobParksUntilItsOwnerWakesIt) {
    std::atomic<int> allowed{1}, made{0};
    Job job = jobs->start("ahead", [&] {
        if (made >= 3) return JobStep::Done;
        if (made >= allowed) return JobStep::Wait;
        ++made;
        return JobStep::More;
    });
    EXPECT_TRUE(runUntil([&] { return made == 1 && jobs->busy() == 0; }));
    EXPECT_FALSE(job.done());
    EXPECT_FALSE(job.finish()) << "finish of a job with nothing to do returns, not hangs";
    allowed = 3;
    job.wake();
    EXPECT_TRUE(runUntil([&] { return job.done(); }));
    EXPECT_EQ(made, 3);
}

TEST_P(JobServiceTest, ADroppedTicketStopsItsJobAndLetsItsWorkGo) {
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    std::atomic<int> slices{0};
    {
        Job job = jobs->start("endless", [&slices, held] {
            ++slices;
            return JobStep::More;
        });
        held.reset();
        EXPECT_TRUE(runUntil([&] { return slices > 2; }));
    }
    EXPECT_TRUE(watch.expired()) << "the cancelled job's function is still held";
    int after = slices;
    jobs->runSlices(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(slices, after) << "a cancelled job ran again";
}

TEST_P(JobServiceTest, ATicketThatOutlivesItsServiceStillFinishes) {
    std::atomic<bool> go{false};
    std::atomic<int> asked{0}, slices{0};
    Job job = jobs->start("late", [&] {
        ++asked;
        if (!go) return JobStep::Wait;
        return ++slices < 3 ? JobStep::More : JobStep::Done;
    });
    EXPECT_TRUE(runUntil([&] { return asked > 0 && jobs->busy() == 0; }));
    jobs.reset();
    go = true;
    job.wake();  // nothing left to wake it: a no-op, not a crash
    EXPECT_TRUE(job.finish());
    EXPECT_EQ(slices, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Services, JobServiceTest,
    ::testing::Values(Kind{"workers", [] { return std::make_unique<WorkerPool>(2); }},
                      Kind{"inline", [] { return std::make_unique<InlineJobService>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InlineJobService, EachFrameGetsAtLeastOneSliceAndNormalJobsGoBeforeLowOnes) {
    InlineJobService jobs;
    std::vector<std::string> order;
    auto step = [&](std::string tag, int n) {
        return [&order, tag, n, left = n]() mutable {
            order.push_back(tag);
            return --left > 0 ? JobStep::More : JobStep::Done;
        };
    };
    Job low = jobs.start("low", step("low", 2), JobPriority::Low);
    Job a = jobs.start("a", step("a", 2));
    Job b = jobs.start("b", step("b", 1));
    jobs.runSlices(0);  // no time at all still moves the work on
    ASSERT_EQ(order.size(), 1u);
    jobs.runSlices(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a", "low", "low"}));
    EXPECT_TRUE(low.done() && a.done() && b.done());
    EXPECT_EQ(jobs.busy(), 0u);
}

}  // namespace
