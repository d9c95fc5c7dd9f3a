#include "engine/tasks/TaskScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/TaskWaits.h"

namespace engine {
namespace {

// Float frame durations summed in double land a hair short of round deadlines.
constexpr double kTimeSlack = 1e-6;

Task::promise_type& PromiseOf(std::coroutine_handle<> root) {
    return Task::Handle::from_address(root.address()).promise();
}

}  // namespace

namespace TaskWaitDetail {
void Begin(Task::Handle h, const TaskWait& wait) noexcept {
    TaskRecord* r = h.promise().Record;
    if (!r) return;
    r->Scheduler->BeginWait(*r, wait.Kind, wait.Seconds);
    if (wait.Kind == TaskRecord::WaitKind::Until) {
        r->Predicate = wait.Check;
        r->PredicateContext = &wait;
    }
}
}  // namespace TaskWaitDetail

TaskScheduler::~TaskScheduler() {
    // The scene stopped its owners' tasks already; this frees anything left.
    // Index loop: destroying a frame may start other tasks.
    for (uint32_t slot = 0; slot < _tasks.SlotCount(); ++slot)
        if (!_tasks.HandleAt(slot).IsEmpty() && !_tasks.At(slot)->Running) End(*_tasks.At(slot));
}

TaskRecord& TaskScheduler::Acquire() {
    const Handle<TaskRecord> h = _tasks.Acquire();
    std::unique_ptr<TaskRecord>& held = _tasks.At(h.Slot);  // a reused slot keeps its record
    if (!held) held = std::make_unique<TaskRecord>();
    TaskRecord& r = *held;
    r = TaskRecord{};
    r.Scheduler = this;
    r.Self = h;
    _order.push_back(h.Slot);
    return r;
}

TaskHandle TaskScheduler::Start(ObjectId owner, Task task) {
    Task::Handle h = task.Release();
    if (!h) return {};
    TaskRecord& r = Acquire();
    r.Root = h;
    r.Leaf = h;
    r.Owner = owner;
    h.promise().Record = &r;
    ++_countByOwner[owner];
    ++_running;
    const TaskHandle handle(r.Self);
    RunStep(r);
    return handle;
}

void TaskScheduler::BeginWait(TaskRecord& r, TaskRecord::WaitKind kind, double seconds) noexcept {
    const Time& time = _engine.GetTime();
    r.Wait = kind;
    r.WaitFrame = time.FrameCount;
    r.Predicate = nullptr;
    r.PredicateContext = nullptr;
    if (kind == TaskRecord::WaitKind::ScaledSeconds) r.Deadline = time.GameTime + seconds;
    if (kind == TaskRecord::WaitKind::RealSeconds) r.Deadline = time.RealTime + seconds;
}

void TaskScheduler::RunStep(TaskRecord& r) {
    r.Wait = TaskRecord::WaitKind::None;
    r.Running = true;
    // Exceptions never leave: promise_type::unhandled_exception keeps them. A nested routine
    // that starts or ends hands over here, and the new leaf goes on in the same step.
    do {
        r.HandedOver = false;
        r.Leaf.resume();
    } while (r.HandedOver && !r.StopRequested);
    r.Running = false;
    if (r.StopRequested || r.Root.done()) {
        if (r.Root.done() && PromiseOf(r.Root).Error && !r.StopRequested) {
            try {
                std::rethrow_exception(PromiseOf(r.Root).Error);
            } catch (const std::exception& e) {
                LogFailure(r, e.what());
            } catch (...) {
                LogFailure(r, "unknown exception");
            }
        }
        End(r);
        return;
    }
    // Suspended on something that is not one of our waits: treat it as one frame.
    if (r.Wait == TaskRecord::WaitKind::None) BeginWait(r, TaskRecord::WaitKind::NextFrame, 0);
}

void TaskScheduler::End(TaskRecord& r) {
    if (!IsLive(r)) return;
    if (r.Running) {
        r.StopRequested = true;
        return;
    }
    _tasks.Retire(r.Self);  // first, so anything the frame's destructors do sees it ended
    --_running;
    auto it = _countByOwner.find(r.Owner);
    if (it != _countByOwner.end() && --it->second == 0) _countByOwner.erase(it);
    std::coroutine_handle<> root = std::exchange(r.Root, {});
    r.Leaf = {};
    r.Predicate = nullptr;
    r.PredicateContext = nullptr;
    _needsSweep = true;
    if (root) root.destroy();
}

void TaskScheduler::Stop(const TaskHandle& handle, ObjectId owner) {
    const std::unique_ptr<TaskRecord>* r = _tasks.Find(handle._handle);
    if (r && (*r)->Owner == owner) End(**r);
}

void TaskScheduler::StopAllOf(ObjectId owner) {
    if (!_countByOwner.contains(owner)) return;
    // Index loop: destroying a frame may start or stop other tasks.
    for (size_t i = 0; i < _order.size(); ++i) {
        TaskRecord& r = *_tasks.At(_order[i]);
        if (IsLive(r) && r.Owner == owner) End(r);
    }
}

bool TaskScheduler::IsRunning(const TaskHandle& handle) const {
    const std::unique_ptr<TaskRecord>* r = _tasks.Find(handle._handle);
    return r && !(*r)->StopRequested;
}

bool TaskScheduler::IsReady(TaskRecord& r) {
    const Time& time = _engine.GetTime();
    if (r.WaitFrame == time.FrameCount) return false;
    switch (r.Wait) {
        case TaskRecord::WaitKind::None:
        case TaskRecord::WaitKind::NextFrame:
            return true;
        case TaskRecord::WaitKind::ScaledSeconds:
            return time.GameTime + kTimeSlack >= r.Deadline;
        case TaskRecord::WaitKind::RealSeconds:
            return time.RealTime + kTimeSlack >= r.Deadline;
        case TaskRecord::WaitKind::Until: {
            // The condition may stop this task or destroy its owner: keep the frame alive meanwhile.
            r.Running = true;
            bool ready = false;
            try {
                ready = r.Predicate && r.Predicate(r.PredicateContext);
            } catch (const std::exception& e) {
                LogFailure(r, e.what());
                r.StopRequested = true;
            } catch (...) {
                LogFailure(r, "unknown exception");
                r.StopRequested = true;
            }
            r.Running = false;
            if (r.StopRequested) {
                End(r);
                return false;
            }
            return ready;
        }
    }
    return false;
}

void TaskScheduler::Resume() {
    ++_resumeDepth;
    // Tasks started during this pass already ran to their first wait; they wait for next frame.
    const size_t n = _order.size();
    for (size_t i = 0; i < n; ++i) {
        // Slots in _order are released only by a sweep, never during this pass: the slot's own
        // generation tells whether its task still runs.
        const uint32_t slot = _order[i];
        if (_tasks.HandleAt(slot).IsEmpty()) continue;
        TaskRecord& r = *_tasks.At(slot);
        if (r.Running) continue;
        if (!Object::IsAlive(r.Owner)) {  // never resume into a freed owner
            End(r);
            continue;
        }
        if (IsReady(r) && !_tasks.HandleAt(slot).IsEmpty()) RunStep(r);
    }
    --_resumeDepth;
    if (_resumeDepth == 0 && _needsSweep) Sweep();
}

void TaskScheduler::Sweep() {
    auto ended = std::stable_partition(_order.begin(), _order.end(),
                                       [&](uint32_t slot) { return IsLive(*_tasks.At(slot)); });
    for (auto it = ended; it != _order.end(); ++it)
        _tasks.Release(*it);
    _order.erase(ended, _order.end());
    _needsSweep = false;
}

void TaskScheduler::LogFailure(const TaskRecord& r, const char* what) const {
    std::string owner = "a destroyed component";
    if (auto* c = dynamic_cast<Component*>(Object::Find(r.Owner))) owner = c->GetSceneObject().GetPath();
    Log::Error("frame task of " + owner + " ended by an exception: " + what);
}

}  // namespace engine
