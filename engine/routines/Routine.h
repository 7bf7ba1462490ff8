#pragma once
// Routines: C++20 coroutines that a component starts and the engine resumes once a frame,
// after the updates. A routine body is a member function returning Routine:
//
//     engine::Routine Blink() {
//         co_await engine::WaitForSeconds(0.5f);
//         ...
//     }
//
// Rules: starting one runs the body at once up to its first wait; a wait begun in frame N
// resumes no earlier than frame N + 1, whatever its length (0 included); waits count
// scaled game time; deactivating or destroying the owner's object stops its routines,
// disabling only the component does not; an error inside a routine ends that routine
// alone. Keep each co_await a plain statement, and never make a capturing lambda a
// routine (its captures would dangle).
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/routines/Coroutine.h"

namespace engine {

class Component;

struct RoutineWait {
    std::int64_t minFrame = 0;
    double resumeAt = 0;              // scaled game time
    std::function<bool()> condition;  // resumes once it returns true
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        Component* owner = nullptr;  // set when started; for the error line

        Routine get_return_object() {
            return Routine(CoroutineHandle<promise_type>::from_promise(*this));
        }
        SuspendAlways initial_suspend() noexcept { return {}; }
        SuspendAlways final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = CoroutineHandle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the runner.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

// Identifies a started routine; 0 is none. Awaiting it waits until that routine ends.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

// Waits the given seconds of scaled game time (and at least until the next frame).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float waitSeconds) : seconds(waitSeconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

// Waits (from the next frame on) until the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> until) : condition(std::move(until)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
