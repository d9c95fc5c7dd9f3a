#pragma once
// A frame task: a C++20 coroutine owned by a component and resumed once a frame by the
// TaskScheduler. Write one as a function returning Task that co_awaits the waits of
// engine/tasks/TaskWaits.h, and start it with `component.StartTask(Routine())`.
//
// A Task does nothing until started (or awaited): StartTask runs it at once up to its first wait.
// Awaiting another Task runs that routine inside this one, up to its end; an exception escaping
// the inner routine rethrows at the co_await, and one escaping the outer routine ends the task
// with an error in the log.
#include <exception>
#include <utility>

#include "engine/core/Compat.h"  // <coroutine>
#include "engine/tasks/TaskRecord.h"

namespace engine {

class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskRecord* Record = nullptr;          // set when started or awaited by a started task
        std::coroutine_handle<> Continuation;  // the routine awaiting this one, if nested
        std::exception_ptr Error;

        Task get_return_object() noexcept { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { Error = std::current_exception(); }
    };

    // Awaiting a Task runs it as a nested routine of the awaiting task.
    struct Awaiter {
        Handle Child;
        bool await_ready() const noexcept { return !Child || Child.done(); }
        void await_suspend(Handle parent) const noexcept;
        void await_resume() const;
    };

    Task() = default;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    Awaiter operator co_await() const noexcept { return Awaiter{_handle}; }

private:
    friend class TaskScheduler;
    explicit Task(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle Release() { return std::exchange(_handle, {}); }

    Handle _handle;
};

// Hand-overs between nested routines return to the scheduler, which resumes the new leaf
// (TaskRecord::HandedOver), rather than transferring control directly: WebAssembly without its
// tail-call extension cannot compile that transfer, and the stack stays flat either way.
inline void Task::FinalAwaiter::await_suspend(Handle h) const noexcept {
    promise_type& p = h.promise();
    if (!p.Continuation) return;  // a root: the scheduler sees it done and frees it
    if (!p.Record) {
        p.Continuation.resume();  // only started tasks run, so this is not reached
        return;
    }
    p.Record->Leaf = p.Continuation;
    p.Record->HandedOver = true;
}

inline void Task::Awaiter::await_suspend(Handle parent) const noexcept {
    promise_type& child = Child.promise();
    child.Record = parent.promise().Record;
    child.Continuation = parent;
    if (!child.Record) {
        Handle(Child).resume();  // only started tasks run, so this is not reached
        return;
    }
    child.Record->Leaf = Child;
    child.Record->HandedOver = true;
}

inline void Task::Awaiter::await_resume() const {
    if (Child && Child.promise().Error) std::rethrow_exception(Child.promise().Error);
}

}  // namespace engine
