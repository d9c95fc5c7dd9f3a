// Component's frame-task operations; they live here so engine/scene needs nothing of coroutines.
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

TaskHandle Component::StartTask(Task task) {
    Scene* scene = GetScene();
    // A task on an inactive or dying object would outlive the deactivation that should end it.
    if (!scene || _destroyed || !_owner->IsActiveInHierarchy()) {
        Log::Error(
            "frame task not started: " + (_owner ? _owner->GetPath() : std::string("a detached component")) +
            " is inactive or destroyed");
        return {};
    }
    return scene->GetEngine().GetTasks().Start(GetId(), std::move(task));
}

void Component::StopTask(const TaskHandle& handle) {
    if (Scene* scene = GetScene()) scene->GetEngine().GetTasks().Stop(handle, GetId());
}

void Component::StopAllTasks() {
    if (Scene* scene = GetScene()) scene->GetEngine().GetTasks().StopAllOf(GetId());
}

}  // namespace engine
