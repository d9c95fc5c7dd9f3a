#pragma once
// What a frame task can wait for. Every wait lasts at least until the task phase of the next
// frame, even when its condition already holds (WaitSeconds(0) is one frame).
//   co_await NextFrame();             the next frame
//   co_await WaitSeconds(s);          s seconds of game time; stands still while the time scale is 0
//   co_await WaitRealSeconds(s);      s seconds of real time, paused or not
//   co_await WaitUntil([&]{...});     the first frame in which the condition is true
// The waits can only be awaited inside a Task.
#include <type_traits>
#include <utility>

#include "engine/core/Compat.h"  // <coroutine>
#include "engine/tasks/Task.h"

namespace engine {

// The part every wait shares. It hands itself to the scheduler by reference: passing its fields
// one by one trips a coroutine-splitting crash in clang 14 when waits of different kinds sit in
// the branches of one `if`.
struct TaskWait {
    TaskRecord::WaitKind Kind = TaskRecord::WaitKind::NextFrame;
    double Seconds = 0;
    bool (*Check)(const void* wait) = nullptr;  // WaitUntil's condition, given this wait

    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

namespace TaskWaitDetail {
// Records the wait on the task's scheduler record (engine/tasks/TaskScheduler.cpp).
void Begin(Task::Handle h, const TaskWait& wait) noexcept;
}  // namespace TaskWaitDetail

inline void TaskWait::await_suspend(Task::Handle h) const noexcept {
    TaskWaitDetail::Begin(h, *this);
}

struct NextFrame : TaskWait {
    NextFrame() : TaskWait{TaskRecord::WaitKind::NextFrame} {}
};

struct WaitSeconds : TaskWait {
    explicit WaitSeconds(float seconds) : TaskWait{TaskRecord::WaitKind::ScaledSeconds, seconds} {}
};

struct WaitRealSeconds : TaskWait {
    explicit WaitRealSeconds(float seconds) : TaskWait{TaskRecord::WaitKind::RealSeconds, seconds} {}
};

// The condition lives in the awaiting coroutine's frame; it is asked once a frame. It must own
// nothing (capture references or plain pointers): GCC 12 can destroy a temporary awaited in a
// coroutine twice, which is harmless only for a trivially destructible condition.
template <class F>
struct WaitUntil : TaskWait {
    static_assert(std::is_trivially_destructible_v<F>,
                  "a WaitUntil condition must own nothing: capture references or plain pointers");
    explicit WaitUntil(F condition)
        : TaskWait{TaskRecord::WaitKind::Until, 0, &Ask}, Condition(std::move(condition)) {}
    mutable F Condition;

private:
    static bool Ask(const void* wait) {
        return static_cast<bool>(
            static_cast<const WaitUntil*>(static_cast<const TaskWait*>(wait))->Condition());
    }
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

}  // namespace engine
