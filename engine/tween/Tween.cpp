/*
 * Forwards calls on a weak handle to the live core, resolving it afresh each time. Timing setters
 * go through ResolveEditable, which refuses once the tween has advanced or has a parent; ease,
 * target and callbacks need only a live core. Killing and retargeting are left to the manager.
 */
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

TweenManager* Tween::GetManager() const {
    return TweenManager::Find(_manager);
}

TweenCore* Tween::Resolve() const {
    TweenManager* m = GetManager();
    return m ? m->Resolve(_tween) : nullptr;
}

// A dead handle returns null silently; only a live tween whose timing is fixed logs an error.
TweenCore* Tween::ResolveEditable(const char* what) const {
    TweenCore* c = Resolve();
    if (c && (c->Advanced || c->Parent)) {
        Log::Error(std::string("tween ") + what +
                   " ignored: timing is fixed once a tween plays or joins a sequence");
        return nullptr;
    }
    return c;
}

bool Tween::IsActive() const {
    return Resolve() != nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Resolve()) c->EaseKind = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* c = ResolveEditable("delay")) c->Delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenCore* c = ResolveEditable("loops")) {
        // Any negative count is stored as -1 for endless, and zero becomes one pass: -5 gives -1,
        // 0 gives 1.
        c->Loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        c->LoopKind = type;
    }
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (TweenCore* c = ResolveEditable("update mode")) c->RealTime = realTime;
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    // GetManager() cannot be null here, because Resolve() has just succeeded through it.
    if (TweenCore* c = Resolve()) GetManager()->Retarget(*c, target.GetId());
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // Replacing the callback from inside itself works: Fire moves the running one out and restores
    // it only if the slot is still empty.
    if (TweenCore* c = Resolve()) c->OnCompleteCallback = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenCore* c = Resolve()) c->OnStepCompleteCallback = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenCore* c = Resolve()) GetManager()->KillCore(*c, complete);
}

float Tween::GetDuration(bool includeLoops) const {
    const TweenCore* c = Resolve();
    // A dead handle also reports 0, so use IsActive() to tell it from a zero-length tween.
    if (!c) return 0;
    return static_cast<float>(includeLoops ? c->FullDuration() : c->Duration);
}

}  // namespace engine
