#pragma once
// Runs the frame tasks of every component. Tasks are resumed once a frame, in the order they were
// started, in the frame-task phase of Engine::Frame (after the per-frame hooks).
//
// A task ends when its routine returns, when it is stopped (by handle or with all of its owner's),
// when its owner is destroyed or its object deactivated (Scene calls StopAllOf), or when an
// exception escapes it (logged as an error). Ending a task destroys its coroutine frame at once,
// unless the task is running right now (it stopped itself or its owner): then it is ended as soon
// as it reaches its next wait and never resumed again. A task is never resumed once its owner is
// gone. A task started while another runs is resumed from the next frame on.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SlotTable.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "engine/tasks/TaskRecord.h"

namespace engine {
class EngineContext;

class TaskScheduler {
public:
    explicit TaskScheduler(EngineContext& engine) : _engine(engine) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task at once up to its first wait; the handle stays valid (not running) if it ended
    // there. Component::StartTask checks the owner first.
    TaskHandle Start(ObjectId owner, Task task);
    // Stops the task if it is still running and belongs to `owner`.
    void Stop(const TaskHandle& handle, ObjectId owner);
    void StopAllOf(ObjectId owner);
    bool IsRunning(const TaskHandle& handle) const;
    size_t GetRunningCount() const { return _running; }

    // The frame-task phase: resumes every task whose wait is over.
    void Resume();

    // Called by the waits (TaskWaits.h).
    void BeginWait(TaskRecord& record, TaskRecord::WaitKind kind, double seconds) noexcept;

private:
    TaskRecord& Acquire();
    void RunStep(TaskRecord& record);
    void End(TaskRecord& record);
    bool IsReady(TaskRecord& record);
    void Sweep();
    void LogFailure(const TaskRecord& record, const char* what) const;
    bool IsLive(const TaskRecord& record) const { return _tasks.Contains(record.Self); }

    EngineContext& _engine;
    // Records never move: a running coroutine points at its own. An ended task's slot is retired
    // and reused only after a sweep has taken it out of _order.
    SlotTable<std::unique_ptr<TaskRecord>, TaskRecord> _tasks;
    std::vector<uint32_t> _order;  // started slots in start order
    std::unordered_map<ObjectId, uint32_t> _countByOwner;
    size_t _running = 0;
    int _resumeDepth = 0;
    bool _needsSweep = false;
};

}  // namespace engine
