#pragma once
// Timed routines on C++20 coroutines. A routine suspends on one of the waits below and is
// resumed by the engine at the matching frame point.
//
// One way to write them: a routine is a member coroutine of the component that starts it. The
// scheduler ties the routine to that component and destroys its frame when the component is
// destroyed or its object deactivated; destruction and scene changes happen at frame points,
// never inside a routine. So `this` is valid whenever the routine runs. Any other object it
// holds as a Handle<T>, checked after each wait. A routine that is not a member of a component,
// or that takes a pointer or a reference to an engine object, does not compile; a component
// refuses to start another one's routine.

#include "engine/core/Object.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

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

// What a routine's parameters may be; the coroutine's promise sees them, `*this` first for a
// member coroutine.
namespace routine_rules {
template <class T>
inline constexpr bool isObject = std::is_base_of_v<Object, std::remove_cvref_t<T>>;
// Safe to keep across a wait: not an engine object by pointer or by reference.
template <class T>
inline constexpr bool keepable =
    !isObject<T> && !(std::is_pointer_v<std::remove_cvref_t<T>> &&
                      isObject<std::remove_pointer_t<std::remove_cvref_t<T>>>);

template <class... Params>
struct Check {
    static constexpr bool member = false;
    static constexpr bool handlesOnly = true;
};
template <class Self, class... Rest>
struct Check<Self, Rest...> {
    static constexpr bool member = isObject<Self>;
    static constexpr bool handlesOnly = (keepable<Rest> && ...);
};

template <class First, class... Rest>
First& first(First& f, Rest&...) {
    return f;
}
}  // namespace routine_rules

class Routine {
public:
    struct promise_type {
        template <class... Params>
        explicit promise_type(Params&... params) {
            using Check = routine_rules::Check<Params...>;
            static_assert(Check::member,
                          "a routine is a member coroutine of the component that starts it");
            static_assert(Check::handlesOnly,
                          "a routine holds other engine objects as Handle<T>, not by pointer or "
                          "reference");
            if constexpr (Check::member) owner = routine_rules::first(params...).id();
        }
        RoutineState* state = nullptr;
        ObjectId owner;  // the component whose member the routine is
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
    // The component the routine is a member of.
    ObjectId owner() const { return handle_ ? handle_.promise().owner : ObjectId{}; }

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
