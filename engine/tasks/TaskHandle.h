#pragma once
// Weak handle to a running frame task. Stopping or querying a finished task is harmless: the
// generation it names is never reused, in this engine or any other.
#include <cstdint>

namespace engine {

class TaskHandle {
public:
    TaskHandle() = default;
    // True for a default handle, or one from a start that was refused; a handle that names a task
    // stays non-empty after it ends (TaskScheduler::IsRunning tells).
    bool IsEmpty() const { return _generation == 0; }

private:
    friend class TaskScheduler;
    TaskHandle(uint32_t slot, uint32_t generation) : _slot(slot), _generation(generation) {}

    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
