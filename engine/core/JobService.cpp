/*
 * Moves each job through its states: Queued, Running for one slice, then Queued again, Parked or
 * Finished. Whoever sets Running under the state's mutex owns the slice, be it the service through
 * runQueued() or the owner through finish(), and both hand the answer to settle(). The work itself
 * is called with no lock held, and `changed` tells waiting threads that a slice is over.
 */
#include "engine/core/JobService.h"

#include <algorithm>

namespace quorvel {

using Status = JobState::Status;

void JobService::settle(const std::shared_ptr<JobState>& state, JobStep answer) {
    JobState& s = *state;
    bool over = answer == JobStep::Done;
    if (!over) {
        std::lock_guard lock(s.mutex);
        over = s.cancelled;
    }
    // Let go while still marked as running, so whoever waits for the end finds it gone.
    if (over) std::function<JobStep()>().swap(s.work);
    JobService* again = nullptr;
    {
        std::lock_guard lock(s.mutex);
        if (over || s.cancelled) {
            s.status = Status::Finished;  // a cancel that came since lets go of the rest
        } else if (answer == JobStep::Wait && !s.wakeAsked) {
            s.status = Status::Parked;
        } else {
            s.status = Status::Queued;
            again = s.service;
        }
        s.wakeAsked = false;
    }
    s.changed.notify_all();
    // Called after unlocking, since requeue() locks the same mutex. Once the service has detached,
    // `again` is null and the job stays Queued until finish() runs it.
    if (again) again->requeue(state);
}

void JobService::runQueued(const std::shared_ptr<JobState>& state) {
    {
        std::lock_guard lock(state->mutex);
        state->inQueue = false;
        // The queue entry may be stale: finish() can have taken the job, or even completed it,
        // while the entry was waiting. Such an entry is dropped.
        if (state->status != Status::Queued || state->cancelled) return;
        state->status = Status::Running;
    }
    settle(state, state->work());
}

Job& Job::operator=(Job&& other) noexcept {
    if (this != &other) {
        // The job held so far is cancelled first, which can block until its current slice ends.
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

bool Job::done() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return state_->status == Status::Finished;
}

bool Job::finish() {
    if (!state_) return true;
    JobState& s = *state_;
    for (;;) {
        {
            std::unique_lock lock(s.mutex);
            s.changed.wait(lock, [&] { return s.status != Status::Running; });
            if (s.status == Status::Finished) return true;
            // Claims the next slice for this thread. A Parked job is claimed too, so finish()
            // calls it once more without a wake().
            s.status = Status::Running;
        }
        JobStep answer = s.work();
        JobService::settle(state_, answer);
        if (answer == JobStep::Done) return true;
        if (answer == JobStep::Wait) return done();
    }
}

void Job::wake() {
    if (!state_) return;
    JobService* service = nullptr;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->status == Status::Running) state_->wakeAsked = true;
        // Only a parked job needs queueing; a queued one will run anyway and a finished one stays
        // finished.
        if (state_->status != Status::Parked) return;
        state_->status = Status::Queued;
        service = state_->service;
    }
    if (service) service->requeue(state_);
}

void Job::cancel() {
    if (!state_) return;
    std::function<JobStep()> dropped;
    {
        std::unique_lock lock(state_->mutex);
        // Set before waiting, so that settle() finishes the job instead of queueing it again. A
        // job must not cancel itself from its own slice, as it would wait for that slice to end.
        state_->cancelled = true;
        state_->changed.wait(lock, [&] { return state_->status != Status::Running; });
        state_->status = Status::Finished;
        // Moved out under the lock but destroyed when cancel() returns, after the mutex is
        // released.
        dropped = std::move(state_->work);
    }
    state_->changed.notify_all();
    state_.reset();
}

JobService::~JobService() = default;

Job JobService::start(std::string name, std::function<JobStep()> work, JobPriority priority) {
    auto s = std::make_shared<JobState>();
    s->name = std::move(name);
    s->work = std::move(work);
    s->priority = priority;
    s->service = this;
    ++started_;
    {
        std::lock_guard lock(statesMutex_);
        // Finished jobs whose tickets are gone leave expired entries; clearing them at each start
        // keeps the list from growing without end.
        std::erase_if(states_, [](const std::weak_ptr<JobState>& w) { return w.expired(); });
        states_.push_back(s);
    }
    requeue(s);
    return Job(std::move(s));
}

Job JobService::run(std::string name, std::function<void()> fn, JobPriority priority) {
    return start(
        std::move(name),
        [fn = std::move(fn)] {
            fn();
            return JobStep::Done;
        },
        priority);
}

void JobService::requeue(const std::shared_ptr<JobState>& state) {
    {
        std::lock_guard lock(state->mutex);
        // inQueue keeps a job to one entry: if finish() runs a slice of a job whose entry is still
        // queued and gets More, no second entry is added.
        if (state->inQueue || state->service != this || state->status != Status::Queued) return;
        state->inQueue = true;
    }
    enqueue(state);
}

// Locks the list first and then each state, so no code may take statesMutex_ while holding a
// state's mutex.
void JobService::detachAll() {
    std::lock_guard lock(statesMutex_);
    for (auto& w : states_)
        if (auto s = w.lock()) {
            std::lock_guard stateLock(s->mutex);
            s->service = nullptr;
        }
    states_.clear();
}

}  // namespace quorvel
