#pragma once
// What a frame task can wait for. Every wait lasts at least until the task phase of the next
// frame, even when its condition already holds (WaitSeconds(0) is one frame).
//   co_await NextFrame();             the next frame
//   co_await WaitSeconds(s);          s seconds of game time; stands still while the time scale is 0
//   co_await WaitRealSeconds(s);      s seconds of real time, paused or not
//   co_await WaitUntil([&]{...});     the first frame in which the condition is true
// The waits can only be awaited inside a Task.
#include <coroutine>
#include <utility>

#include "engine/tasks/Task.h"

namespace engine {

namespace TaskWaitDetail {
// Records the wait on the task's scheduler record (engine/tasks/TaskScheduler.cpp).
void Begin(Task::Handle h, TaskRecord::WaitKind kind, double seconds);
void BeginUntil(Task::Handle h, bool (*predicate)(void*), void* context);
}  // namespace TaskWaitDetail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { TaskWaitDetail::Begin(h, TaskRecord::WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    explicit WaitSeconds(float seconds) : Seconds(seconds) {}
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const {
        TaskWaitDetail::Begin(h, TaskRecord::WaitKind::ScaledSeconds, Seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    explicit WaitRealSeconds(float seconds) : Seconds(seconds) {}
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const {
        TaskWaitDetail::Begin(h, TaskRecord::WaitKind::RealSeconds, Seconds);
    }
    void await_resume() const noexcept {}
};

// The condition lives in the awaiting coroutine's frame; it is asked once a frame.
template <class F>
struct WaitUntil {
    explicit WaitUntil(F condition) : Condition(std::move(condition)) {}
    F Condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) {
        TaskWaitDetail::BeginUntil(
            h,
            [](void* self) -> bool { return static_cast<bool>(static_cast<WaitUntil*>(self)->Condition()); },
            this);
    }
    void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

}  // namespace engine
