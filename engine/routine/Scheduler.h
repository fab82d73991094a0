#pragma once
// Keeps every running routine and resumes each at the frame point its wait names.

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvel {

struct RoutineState {
    uint64_t id = 0;
    ObjectId owner;
    std::string name;
    std::coroutine_handle<Routine::promise_type> handle;
    WaitKind wait = WaitKind::None;
    double dueTime = 0;  // game or real time at which a timed wait ends
    bool realtime = false;
    uint64_t readyFrame = 0;     // first frame a one-frame wait may resume in
    uint64_t physicsSerial = 0;  // physics steps completed when the wait began
    uint64_t endFrameSerial = 0;
    std::function<bool()> condition;
    double carry = 0;  // overshoot of the last timed wait, for the next one
    bool carryValid = false;
    bool running = false;
    bool stopped = false;
    bool done = false;
};

class Scheduler {
public:
    ~Scheduler();

    // Runs the routine to its first wait. Returns an empty handle when it ended at once.
    RoutineHandle start(ObjectId owner, Routine routine, const std::string& name);
    void stop(uint64_t id);
    void stopByName(ObjectId owner, const std::string& name);
    void stopAll(ObjectId owner);
    bool isRunning(uint64_t id) const;

    // Frame points.
    void resumeTimedAndFrame(double gameTime, double realTime, uint64_t frame);
    void resumeEndOfFrame(uint64_t frame);
    void resumeAfterPhysics(uint64_t physicsSerial);
    void setClock(double gameTime, double realTime, uint64_t frame, uint64_t physicsSerial) {
        gameTime_ = gameTime;
        realTime_ = realTime;
        frame_ = frame;
        physicsSerial_ = physicsSerial;
    }
    size_t count() const;

    static Scheduler* current();
    static void setCurrent(Scheduler* s);

private:
    void resume(RoutineState& s);
    void arm(RoutineState& s);
    void collect();
    std::vector<std::unique_ptr<RoutineState>> routines_;
    uint64_t nextId_ = 1;
    double gameTime_ = 0, realTime_ = 0;
    uint64_t frame_ = 0, physicsSerial_ = 0;
    int depth_ = 0;
    uint64_t endFramePoints_ = 0;
};

}  // namespace quorvel
