#pragma once
// Background work for the whole game goes through one service, so a build without threads
// (the browser) runs the same jobs on the main thread, a slice at a time between frames.
// A job is a function called once per slice: it answers whether it is done, has more to do, or
// waits until its owner wakes it. Nothing waits on a job: owners poll done() in the frame, or
// call finish(), which does what is left on the calling thread (or, when a worker is in the
// middle of a slice, waits for that slice only).

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorvel {

enum class JobStep {
    Done,  // finished: never called again
    More,  // call again soon
    Wait,  // nothing to do until the owner calls wake()
};

enum class JobPriority {
    Normal,
    Low,  // after the frame and the normal jobs (picture warm-up)
};

class JobService;

// The state a job shares between its ticket and the service.
struct JobState {
    enum class Status { Queued, Running, Parked, Finished };
    std::string name;
    std::function<JobStep()> work;
    JobPriority priority = JobPriority::Normal;
    std::mutex mutex;
    std::condition_variable changed;
    Status status = Status::Queued;
    bool cancelled = false;
    bool wakeAsked = false;  // woken while running: run again instead of parking
    bool inQueue = false;    // the service holds an entry for it
    JobService* service = nullptr;
};

// The ticket of one job: dropping it cancels the job (a slice under way completes first).
class Job {
public:
    Job() = default;
    explicit Job(std::shared_ptr<JobState> state) : state_(std::move(state)) {}
    Job(Job&&) noexcept = default;
    Job& operator=(Job&& other) noexcept;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job() { cancel(); }

    bool valid() const { return state_ != nullptr; }
    // Finished or cancelled (a ticket without a job counts as done).
    bool done() const;
    // Does what is left now, on this thread; returns done(). A job that answers Wait stops it.
    bool finish();
    // The job may go on (after it answered Wait).
    void wake();
    // No further slices; waits for one under way. The job's function is let go.
    void cancel();

private:
    std::shared_ptr<JobState> state_;
};

class JobService {
public:
    virtual ~JobService();
    JobService(const JobService&) = delete;
    JobService& operator=(const JobService&) = delete;

    // Starts a job made of slices; `work` is called until it answers Done.
    Job start(std::string name, std::function<JobStep()> work,
              JobPriority priority = JobPriority::Normal);
    // A job of one slice.
    Job run(std::string name, std::function<void()> fn, JobPriority priority = JobPriority::Normal);

    // Runs queued slices on this thread for about `seconds` (at least one slice when any is
    // queued). The host calls it once per frame; a service with workers has nothing to do.
    virtual void runSlices(double seconds) = 0;
    // Whether jobs run on threads of their own.
    virtual bool threaded() const = 0;
    // Jobs queued or running (not parked, not finished).
    virtual size_t busy() const = 0;
    // How many jobs were ever started: a frame that moves it started work.
    uint64_t started() const { return started_.load(); }

    // Puts a queued job in the service's queue unless it is there already.
    void requeue(const std::shared_ptr<JobState>& state);
    // Runs one slice of a job taken from the queue here, unless someone else runs it, and
    // queues it again when it has more to do.
    static void runQueued(const std::shared_ptr<JobState>& state);
    // Records a slice's answer; queues the job again when it has more to do.
    static void settle(const std::shared_ptr<JobState>& state, JobStep answer);

protected:
    JobService() = default;
    virtual void enqueue(std::shared_ptr<JobState> state) = 0;
    // Subclasses call it first in their destructor: tickets that outlive the service no longer
    // reach it (their finish() still works, on the calling thread).
    void detachAll();

private:
    std::mutex statesMutex_;
    std::vector<std::weak_ptr<JobState>> states_;
    std::atomic<uint64_t> started_{0};
};

// The service this build runs its background work with; `inlineJobs` asks for the one that
// runs on the main thread (where a build can do either).
std::unique_ptr<JobService> makeJobService(bool inlineJobs);

}  // namespace quorvel
