/*
 * Ties a coroutine to the scheduler that steps it. Calling a routine function makes a suspended
 * frame, which the Routine owns until Release hands it over. The runner must set the promise's
 * scheduler and self before the first resume, because await_transform turns each co_await into a
 * WaitAwaiter that reports its wait through them.
 */
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/routine/FramePool.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/Waits.h"

namespace engine {

class RoutineScheduler;

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, PhysicsStep, GameSeconds, RealSeconds, Custom };

// A step sequence written as a coroutine. It is made suspended and runs only once started on a
// behaviour, which owns it from then on:
//   engine::Routine Blink(Light& light) { while (true) { light.Toggle(); co_await engine::Seconds{0.5f}; } }
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        promise_type& promise;
        WaitKind kind;
        double seconds = 0.0;
        CustomWait* custom = nullptr;

        // Even a wait of zero seconds suspends, so control goes back to the scheduler at each
        // co_await.
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineHandle self;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so the scheduler can still ask
        // done() and then destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Returning from here leads to the final suspend, so a routine that threw ends the same
        // way as one that ran out.
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(NextFrame) { return {*this, WaitKind::NextFrame}; }
        WaitAwaiter await_transform(EndOfFrame) { return {*this, WaitKind::EndOfFrame}; }
        WaitAwaiter await_transform(NextPhysicsStep) { return {*this, WaitKind::PhysicsStep}; }
        WaitAwaiter await_transform(Seconds wait) { return {*this, WaitKind::GameSeconds, wait.seconds}; }
        WaitAwaiter await_transform(RealSeconds wait) { return {*this, WaitKind::RealSeconds, wait.seconds}; }
        WaitAwaiter await_transform(CustomWait& wait) { return {*this, WaitKind::Custom, 0.0, &wait}; }
        WaitAwaiter await_transform(CustomWait* wait) {
            // A null wait has nothing to ask, so it passes as a wait of one frame.
            if (!wait) return {*this, WaitKind::NextFrame};
            return {*this, WaitKind::Custom, 0.0, wait};
        }
        template <class Predicate>
        WaitAwaiter await_transform(Until<Predicate>& wait) {
            return {*this, WaitKind::Custom, 0.0, &wait};
        }
        // The pointer to a temporary holds: the temporary lives in the coroutine frame until the
        // co_await expression ends, which is after the resume.
        template <class Predicate>
        WaitAwaiter await_transform(Until<Predicate>&& wait) {
            return {*this, WaitKind::Custom, 0.0, &wait};
        }

        static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
        // The sized form is needed because FramePool finds the block's list by its size.
        static void operator delete(void* block, std::size_t size) { FramePool::Release(block, size); }
    };

    Routine() = default;
    // Emptying the source keeps two objects from destroying the same frame.
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over to whoever runs it.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    // Destroys a coroutine that was not handed over; after Release the handle is null and nothing
    // happens.
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

}  // namespace engine
