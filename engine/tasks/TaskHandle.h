#pragma once
// Weak handle to a running frame task. Stopping or querying a finished task is harmless: the
// generation it names is never reused, in this engine or any other.
#include <cstdint>

namespace engine {

class TaskHandle {
public:
    TaskHandle() = default;
    // True when the handle names a task (running or not); TaskScheduler::IsRunning says which.
    bool IsEmpty() const { return _generation == 0; }

private:
    friend class TaskScheduler;
    TaskHandle(uint32_t slot, uint32_t generation) : _slot(slot), _generation(generation) {}

    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
