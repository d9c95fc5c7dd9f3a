#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/SequenceCore.h"

namespace engine {
namespace {

// Every manager while it exists, so a handle that outlived its engine resolves to nothing.
SlotTable<TweenManager*, TweenManager>& Managers() {
    static SlotTable<TweenManager*, TweenManager> managers;
    return managers;
}

}  // namespace

TweenManager::TweenManager(EngineContext& engine) : _engine(engine), _self(Managers().Insert(this)) {}

TweenManager::~TweenManager() {
    // First, so callbacks freed with the tweens below find no manager.
    Managers().Erase(_self);
}

TweenManager* TweenManager::Find(Handle<TweenManager> manager) {
    TweenManager* const* m = Managers().Find(manager);
    return m ? *m : nullptr;
}

// ---- making ----

Tween TweenManager::Add(std::unique_ptr<TweenCore> core) {
    TweenCore& c = *core;
    c.Self = _tweens.Insert(std::move(core));
    c.CreatedFrame = _engine.GetTime().FrameCount;
    c.Root = &c;
    Index(c);
    _active.push_back(c.Self.Slot);
    return Tween(_self, c.Self);
}

Tween TweenManager::Move(Transform& t, const glm::vec3& to, float duration) {
    Transform* p = &t;
    return Make(
        t.GetId(), duration, to, [p] { return p->GetPosition(); },
        [p](const glm::vec3& v) { p->SetPosition(v); }, LerpMix{});
}

Tween TweenManager::LocalMove(Transform& t, const glm::vec3& to, float duration) {
    Transform* p = &t;
    return Make(
        t.GetId(), duration, to, [p] { return p->GetLocalPosition(); },
        [p](const glm::vec3& v) { p->SetLocalPosition(v); }, LerpMix{});
}

namespace {
template <int Axis>
auto AxisGetter(Transform* p) {
    return [p] { return p->GetLocalPosition()[Axis]; };
}
template <int Axis>
auto AxisSetter(Transform* p) {
    return [p](float v) {
        glm::vec3 pos = p->GetLocalPosition();
        pos[Axis] = v;
        p->SetLocalPosition(pos);
    };
}
}  // namespace

Tween TweenManager::LocalMoveX(Transform& t, float to, float duration) {
    return Make(t.GetId(), duration, to, AxisGetter<0>(&t), AxisSetter<0>(&t), LerpMix{});
}
Tween TweenManager::LocalMoveY(Transform& t, float to, float duration) {
    return Make(t.GetId(), duration, to, AxisGetter<1>(&t), AxisSetter<1>(&t), LerpMix{});
}
Tween TweenManager::LocalMoveZ(Transform& t, float to, float duration) {
    return Make(t.GetId(), duration, to, AxisGetter<2>(&t), AxisSetter<2>(&t), LerpMix{});
}

Tween TweenManager::Rotate(Transform& t, const glm::vec3& eulerTo, float duration, RotateMode mode) {
    Transform* p = &t;
    if (mode == RotateMode::Beyond360)
        return Make(
            t.GetId(), duration, eulerTo, [p] { return p->GetEulerAngles(); },
            [p](const glm::vec3& e) { p->SetEulerAngles(e); }, LerpMix{});
    return Make(
        t.GetId(), duration, Transform::EulerToQuat(eulerTo), [p] { return p->GetRotation(); },
        [p](const glm::quat& q) { p->SetRotation(q); }, SlerpMix{});
}

Tween TweenManager::LocalRotate(Transform& t, const glm::vec3& eulerTo, float duration, RotateMode mode) {
    Transform* p = &t;
    if (mode == RotateMode::Beyond360)
        return Make(
            t.GetId(), duration, eulerTo, [p] { return p->GetLocalEulerAngles(); },
            [p](const glm::vec3& e) { p->SetLocalEulerAngles(e); }, LerpMix{});
    return Make(
        t.GetId(), duration, Transform::EulerToQuat(eulerTo), [p] { return p->GetLocalRotation(); },
        [p](const glm::quat& q) { p->SetLocalRotation(q); }, SlerpMix{});
}

Tween TweenManager::Scale(Transform& t, const glm::vec3& to, float duration) {
    Transform* p = &t;
    return Make(
        t.GetId(), duration, to, [p] { return p->GetLocalScale(); },
        [p](const glm::vec3& s) { p->SetLocalScale(s); }, LerpMix{});
}

Tween TweenManager::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                               float elasticity) {
    Transform* p = &t;
    Tween tween = Make(
        t.GetId(), duration, punch, [p] { return p->GetLocalScale(); },
        [p](const glm::vec3& s) { p->SetLocalScale(s); }, PunchMix{vibrato, elasticity});
    return tween.SetEase(Ease::Linear);
}

Sequence TweenManager::CreateSequence() {
    const Tween t = Add(std::make_unique<SequenceCore>());
    return Sequence(t._manager, t._tween);
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
    return CreateSequence().SetDelay(seconds).SetRealTime(realTime).OnComplete(std::move(callback));
}

// ---- registry ----

void TweenManager::Index(TweenCore& c) {
    c.IndexedTarget = c.Target;
    if (!c.Target.IsEmpty()) _byTarget[c.Target].push_back(c.Self.Slot);
}

void TweenManager::Unindex(TweenCore& c) {
    if (c.IndexedTarget.IsEmpty()) return;
    auto it = _byTarget.find(c.IndexedTarget);
    c.IndexedTarget = {};
    if (it == _byTarget.end()) return;
    auto& slots = it->second;
    slots.erase(std::remove(slots.begin(), slots.end(), c.Self.Slot), slots.end());
    if (slots.empty()) _byTarget.erase(it);
}

void TweenManager::Retarget(TweenCore& c, ObjectId target) {
    Unindex(c);
    c.Target = target;
    Index(c);
}

TweenCore* TweenManager::Resolve(Handle<TweenCore> tween) const {
    const std::unique_ptr<TweenCore>* held = _tweens.Find(tween);
    if (!held) return nullptr;
    TweenCore* c = held->get();
    if (c->Root->Killed || c->Root->Lost) return nullptr;
    return c;
}

// ---- killing ----

void TweenManager::MarkFinished(TweenCore& c) {
    if (!_tweens.Retire(c.Self)) return;
    _pendingFree.push_back(c.Self.Slot);
    if (SequenceCore* s = c.AsSequence())
        for (const auto& item : s->GetItems())
            if (item.Part) MarkFinished(*item.Part);
}

void TweenManager::Finish(TweenCore& root) {
    MarkFinished(root);
}

void TweenManager::KillCore(TweenCore& core, bool complete) {
    TweenCore& root = *core.Root;
    if (!IsLive(root) || root.Killed || root.Lost) return;
    if (!complete) {
        root.Killed = true;
        if (!root.Busy) Finish(root);
        return;
    }
    if (root.Busy) {
        root.CompleteRequested = true;
        return;
    }
    CompleteNow(root);
}

int TweenManager::Kill(ObjectId target, bool complete) {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return 0;
    int count = 0;
    auto killOne = [&](uint32_t slot) {
        TweenCore* c = slot < _tweens.SlotCount() ? CoreAt(slot) : nullptr;
        if (!c || !IsLive(*c)) return;
        TweenCore& root = *c->Root;
        if (!IsLive(root) || root.Killed || root.Lost || root.CompleteRequested) return;
        ++count;
        KillCore(root, complete);
    };
    if (!complete) {
        // Killing only marks; the list cannot change under us.
        for (uint32_t slot : it->second)
            killOne(slot);
    } else {
        // Completing runs callbacks, which may make or kill tweens of this target.
        const std::vector<uint32_t> slots = it->second;
        for (uint32_t slot : slots)
            killOne(slot);
    }
    return count;
}

void TweenManager::KillAll(bool complete) {
    const std::vector<uint32_t> active = _active;
    for (uint32_t slot : active) {
        TweenCore* c = CoreAt(slot);
        if (c && IsLive(*c) && !c->Parent) KillCore(*c, complete);
    }
}

bool TweenManager::IsTweening(ObjectId target) const {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return false;
    for (uint32_t slot : it->second)
        if (Resolve(_tweens.HandleAt(slot))) return true;
    return false;
}

size_t TweenManager::GetActiveCount() const {
    size_t n = 0;
    for (uint32_t slot : _active) {
        const TweenCore* c = CoreAt(slot);
        if (c && IsLive(*c) && !c->Parent && !c->Killed && !c->Lost) ++n;
    }
    return n;
}

// ---- playing ----

void TweenManager::RunToEnd(TweenCore& root) {
    if (root.Goto(root.EndTime(), false) && !root.IsComplete()) root.ForceComplete();
}

void TweenManager::CompleteNow(TweenCore& root) {
    root.Busy = true;
    root.Advanced = true;
    try {
        if (!root.Target.IsEmpty() && !Object::IsAlive(root.Target))
            root.Lost = true;
        else
            RunToEnd(root);
    } catch (const std::exception& e) {
        Log::Error(std::string("tween failed: ") + e.what());
    } catch (...) {
        Log::Error("tween failed: unknown exception");
    }
    root.Busy = false;
    Finish(root);
}

void TweenManager::Step(TweenCore& root, double dt) {
    root.Busy = true;
    try {
        if (!root.Target.IsEmpty() && !Object::IsAlive(root.Target)) {
            root.Lost = true;
        } else {
            root.Position += dt;
            root.Goto(root.Position - root.Delay, false);
            if (root.CompleteRequested && !root.Killed && !root.Lost && !root.IsComplete()) RunToEnd(root);
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("tween failed: ") + e.what());
        root.Killed = true;
    } catch (...) {
        Log::Error("tween failed: unknown exception");
        root.Killed = true;
    }
    root.Busy = false;
    if (root.Killed || root.Lost || root.IsComplete()) Finish(root);
}

void TweenManager::Advance() {
    const Time& time = _engine.GetTime();
    ++_advancing;
    // Tweens made during this pass wait for the next frame.
    const size_t n = _active.size();
    for (size_t i = 0; i < n; ++i) {
        // Slots are released only by the sweep: the slot's generation tells whether it still plays.
        const uint32_t slot = _active[i];
        if (_tweens.HandleAt(slot).IsEmpty()) continue;
        TweenCore& c = *CoreAt(slot);
        if (c.Parent || c.Busy) continue;
        c.Advanced = true;
        // Made this frame: its time starts now, so this frame's duration does not count.
        const double dt =
            c.CreatedFrame == time.FrameCount ? 0.0 : (c.RealTime ? time.UnscaledDeltaTime : time.DeltaTime);
        Step(c, dt);
    }
    --_advancing;
    if (_advancing == 0) Sweep();
}

void TweenManager::Sweep() {
    if (_pendingFree.empty() && !_nestedAdded) return;
    _nestedAdded = false;
    std::swap(_pendingFree, _sweepScratch);
    for (uint32_t slot : _sweepScratch) {
        Unindex(*CoreAt(slot));
        _tweens.At(slot).reset();
        _tweens.Release(slot);
    }
    _sweepScratch.clear();
    std::erase_if(_active, [&](uint32_t slot) {
        const TweenCore* c = CoreAt(slot);
        return !c || c->Parent;
    });
}

}  // namespace engine
