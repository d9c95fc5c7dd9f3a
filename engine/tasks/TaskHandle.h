#pragma once
// Weak handle to a running frame task: a handle into its scheduler's slot table. Stopping or
// querying a finished task is harmless: the generation it names is never reused, in this engine
// or any other (engine/core/SlotTable.h).
#include "engine/core/Handle.h"

namespace engine {

struct TaskRecord;

class TaskHandle {
public:
    TaskHandle() = default;
    // True for a default handle, or one from a start that was refused; a handle that names a task
    // stays non-empty after it ends (TaskScheduler::IsRunning tells).
    bool IsEmpty() const { return _handle.IsEmpty(); }
    // The slot-table handle, for keys and logs.
    Handle<TaskRecord> GetHandle() const { return _handle; }
    bool operator==(const TaskHandle&) const = default;

private:
    friend class TaskScheduler;
    explicit TaskHandle(Handle<TaskRecord> handle) : _handle(handle) {}

    Handle<TaskRecord> _handle;
};

}  // namespace engine
