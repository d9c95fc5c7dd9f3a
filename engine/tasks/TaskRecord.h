#pragma once
// The scheduler's record of one started frame task: its coroutine chain and what it waits for.
// Waits write it from inside the coroutine; only engine/tasks code touches it.
#include <cstdint>

#include "engine/core/Compat.h"  // <coroutine>
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

class TaskScheduler;

struct TaskRecord {
    enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until };

    TaskScheduler* Scheduler = nullptr;
    std::coroutine_handle<> Root;  // owned: destroying it frees the whole nested chain
    std::coroutine_handle<> Leaf;  // innermost routine of the chain, the one to resume
    ObjectId Owner;
    Handle<TaskRecord> Self;  // its handle; ended once the scheduler's table no longer has it

    WaitKind Wait = WaitKind::None;
    uint64_t WaitFrame = 0;                    // a wait never ends in the frame it began
    double Deadline = 0;                       // game or real time, for the timed waits
    bool (*Predicate)(const void*) = nullptr;  // a WaitUntil: asked with the wait object
    const void* PredicateContext = nullptr;

    bool Running = false;        // inside resume() or its predicate: never destroy the frame now
    bool HandedOver = false;     // the routine that ran started or ended a nested one: resume Leaf
    bool StopRequested = false;  // stopped while running; ended as soon as it suspends
};

}  // namespace engine
