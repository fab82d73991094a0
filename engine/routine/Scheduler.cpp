/*
 * Keeps started coroutines and resumes each one when its wait is over. start() takes over the
 * frame and runs it to its first suspension; after each resume, arm() copies the wait from the
 * promise into the RoutineState, and the frame-point functions compare that record with the clock,
 * the frame number or a serial. Ended states are only marked done, and collect() erases them once
 * depth_ is back at zero, so a routine may start or stop others while a walk is going on. The
 * clock must be set before routines start in a frame, because arm() reads the stored times.
 */
#include "engine/routine/Scheduler.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace quorvel {

namespace {
Scheduler* gCurrent = nullptr;
}

// After this returns the coroutine goes to its final suspend point, so resume() finds it done and
// frees the frame like one that ended normally.
void Routine::promise_type::unhandled_exception() {
    log::error("a timed routine threw an exception; it is stopped");
}

bool RoutineHandle::running() const {
    Scheduler* s = Scheduler::current();
    return id_ != 0 && s && s->isRunning(id_);
}

Scheduler* Scheduler::current() {
    return gCurrent;
}
void Scheduler::setCurrent(Scheduler* s) {
    gCurrent = s;
}

Scheduler::~Scheduler() {
    for (auto& s : routines_)
        if (s->handle) s->handle.destroy();
    if (gCurrent == this) gCurrent = nullptr;
}

RoutineHandle Scheduler::start(ObjectId owner, Routine routine, const std::string& name) {
    if (!routine) return {};
    auto st = std::make_unique<RoutineState>();
    st->id = nextId_++;
    st->owner = owner;
    st->name = name;
    st->handle = routine.release();
    st->handle.promise().state = st.get();
    RoutineState* s = st.get();
    routines_.push_back(std::move(st));
    resume(*s);
    // The id is copied before collect(), which frees the state if the routine has already ended.
    uint64_t id = s->id;
    collect();
    return isRunning(id) ? RoutineHandle(id) : RoutineHandle();
}

void Scheduler::resume(RoutineState& s) {
    if (s.done || s.stopped) return;
    s.running = true;
    ++depth_;
    s.handle.resume();
    --depth_;
    s.running = false;
    // stop() cannot destroy a frame that is executing, so it only sets the flag; the frame is
    // destroyed here, once control has come back from the coroutine.
    if (s.handle.done() || s.stopped) {
        s.done = true;
        s.handle.destroy();
        s.handle = {};
        return;
    }
    arm(s);
}

void Scheduler::arm(RoutineState& s) {
    auto& p = s.handle.promise();
    s.wait = p.wait;
    // Begun in frame 10, a wait is ready from frame 11, so the routine pass of frame 10 skips it,
    // even a timed wait of zero seconds.
    s.readyFrame = frame_ + 1;
    switch (p.wait) {
        case WaitKind::Seconds: {
            double now = p.realtime ? realTime_ : gameTime_;
            // The overshoot of the wait that just ended counts toward this one, so a loop of
            // short waits keeps to its schedule.
            double base = (s.carryValid && s.realtime == p.realtime) ? s.carry : now;
            s.realtime = p.realtime;
            // A wait due at 1.0 but resumed at 1.016, followed by a wait of 0.5, is due at 1.5 and
            // not at 1.516. After a switch between game and real time the base is the current
            // time, since the two clocks cannot be mixed.
            s.dueTime = base + p.seconds;
            break;
        }
        case WaitKind::EndOfFrame:
            s.endFrameSerial = endFramePoints_;
            break;
        case WaitKind::AfterPhysics:
            s.physicsSerial = physicsSerial_;
            break;
        case WaitKind::Until:
            s.condition = std::move(p.condition);
            break;
        case WaitKind::NextFrame:
        case WaitKind::None:
            break;
    }
    s.carryValid = false;
    p.wait = WaitKind::None;
}

void Scheduler::stop(uint64_t id) {
    for (auto& s : routines_) {
        if (s->id != id || s->done) continue;
        s->stopped = true;
        if (!s->running) {
            s->done = true;
            if (s->handle) s->handle.destroy();
            s->handle = {};
        }
    }
    collect();
}

void Scheduler::stopByName(ObjectId owner, const std::string& name) {
    // Ids are gathered first because stop() ends in collect(), which may erase entries of
    // routines_.
    std::vector<uint64_t> ids;
    for (auto& s : routines_)
        if (!s->done && s->owner == owner && s->name == name) ids.push_back(s->id);
    for (uint64_t id : ids)
        stop(id);
}

void Scheduler::stopAll(ObjectId owner) {
    std::vector<uint64_t> ids;
    for (auto& s : routines_)
        if (!s->done && s->owner == owner) ids.push_back(s->id);
    for (uint64_t id : ids)
        stop(id);
}

bool Scheduler::isRunning(uint64_t id) const {
    for (auto& s : routines_)
        if (s->id == id) return !s->done && !s->stopped;
    return false;
}

size_t Scheduler::count() const {
    size_t n = 0;
    for (auto& s : routines_)
        n += (!s->done && !s->stopped) ? 1 : 0;
    return n;
}

void Scheduler::resumeTimedAndFrame(double gameTime, double realTime, uint64_t frame) {
    gameTime_ = gameTime;
    realTime_ = realTime;
    frame_ = frame;
    std::vector<RoutineState*> due;
    for (auto& s : routines_) {
        if (s->done || s->stopped || s->running || frame < s->readyFrame) continue;
        switch (s->wait) {
            case WaitKind::Seconds:
                // A hair of tolerance: frame times summed in floats land just short of round
                // values.
                if ((s->realtime ? realTime : gameTime) >= s->dueTime - 1e-6)
                    due.push_back(s.get());
                break;
            case WaitKind::NextFrame:
            case WaitKind::None:
                due.push_back(s.get());
                break;
            case WaitKind::Until:
                due.push_back(s.get());
                break;
            default:
                break;
        }
    }
    ++depth_;  // keep states alive while walking `due`
    for (RoutineState* s : due) {
        if (s->done || s->stopped) continue;
        // The routine is a member coroutine, so its code must not run once the owner is gone.
        if (!Object::resolve(s->owner)) {
            stop(s->id);
            continue;
        }
        if (s->wait == WaitKind::Until) {
            // An unmet condition leaves the wait as it is, and it is asked again in the next
            // frame.
            if (!s->condition || !s->condition()) continue;
            s->condition = nullptr;
        }
        if (s->wait == WaitKind::Seconds) {
            s->carry = s->dueTime;
            s->carryValid = true;
        }
        resume(*s);
    }
    --depth_;
    collect();
}

void Scheduler::resumeEndOfFrame(uint64_t /*frame*/) {
    std::vector<RoutineState*> due;
    for (auto& s : routines_)
        if (!s->done && !s->stopped && !s->running && s->wait == WaitKind::EndOfFrame &&
            s->endFrameSerial == endFramePoints_)
            due.push_back(s.get());
    // Raised before resuming: a routine that waits for the end of frame again at point 7 records 8
    // and matches the next point. Recording 7 would never match again.
    ++endFramePoints_;
    ++depth_;
    for (RoutineState* s : due)
        if (!s->done && !s->stopped) resume(*s);
    --depth_;
    collect();
}

void Scheduler::resumeAfterPhysics(uint64_t physicsSerial) {
    std::vector<RoutineState*> due;
    for (auto& s : routines_)
        if (!s->done && !s->stopped && !s->running && s->wait == WaitKind::AfterPhysics &&
            s->physicsSerial < physicsSerial)
            due.push_back(s.get());
    // Stored before resuming: a wait begun after 4 steps is resumed by step 5, and if the routine
    // waits again it records 5 and needs step 6.
    physicsSerial_ = physicsSerial;
    ++depth_;
    for (RoutineState* s : due)
        if (!s->done && !s->stopped) resume(*s);
    --depth_;
    collect();
}

void Scheduler::collect() {
    if (depth_ > 0) return;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<RoutineState>& s) {
                                       return s->done && !s->running;
                                   }),
                    routines_.end());
}

}  // namespace quorvel
