#pragma once
// Timed routines on C++20 coroutines. A routine suspends on one of the waits below and is
// resumed by the engine at the matching frame point. Lambda coroutines must not capture:
// pass values as parameters.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quorvel {

struct WaitSeconds {
    float seconds = 0;  // game time: stands still at time scale 0
    bool realtime = false;
};
struct NextFrame {};
struct EndOfFrame {};
struct AfterPhysicsStep {};
struct WaitUntil {
    std::function<bool()> condition;  // checked once a frame with the one-frame waits
};

struct RoutineState;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, AfterPhysics, Until };

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        WaitKind wait = WaitKind::None;
        float seconds = 0;
        bool realtime = false;
        std::function<bool()> condition;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(const WaitSeconds& w) {
            wait = WaitKind::Seconds;
            seconds = w.seconds;
            realtime = w.realtime;
            return {};
        }
        Awaiter await_transform(NextFrame) {
            wait = WaitKind::NextFrame;
            return {};
        }
        Awaiter await_transform(EndOfFrame) {
            wait = WaitKind::EndOfFrame;
            return {};
        }
        Awaiter await_transform(AfterPhysicsStep) {
            wait = WaitKind::AfterPhysics;
            return {};
        }
        // Await a named WaitUntil, not a temporary: GCC 12 destroys non-trivial temporaries
        // of a co_await expression twice.
        Awaiter await_transform(const WaitUntil& w) {
            wait = WaitKind::Until;
            condition = w.condition;
            return {};
        }
        // Shared wait objects (cached waits) are awaited through a pointer-like wrapper.
        template <class W>
        Awaiter await_transform(const std::shared_ptr<W>& w) {
            return await_transform(*w);
        }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // Gives the frame to the scheduler.
    std::coroutine_handle<promise_type> release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }
    explicit operator bool() const { return bool(handle_); }

private:
    std::coroutine_handle<promise_type> handle_;
};

// Refers to a started routine; empty once it has finished or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    bool running() const;
    explicit operator bool() const { return running(); }
    bool operator==(const RoutineHandle&) const = default;

private:
    uint64_t id_ = 0;
};

}  // namespace quorvel
