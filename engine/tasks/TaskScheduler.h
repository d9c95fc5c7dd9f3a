#pragma once
// Frame tasks: resumed once a frame after the per-frame hooks. (Being built.)
#include "engine/core/Object.h"

namespace engine {
class Engine;

class TaskScheduler {
public:
    explicit TaskScheduler(Engine& engine) : _engine(engine) {}
    void Resume() {}
    void StopAllOf(ObjectId owner) {}

private:
    Engine& _engine;
};

}  // namespace engine
