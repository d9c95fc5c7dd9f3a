#pragma once
// Handle to a tween or sequence made by the TweenManager. Handles are weak: once the tween has
// finished or been killed every call on it does nothing (IsActive() is false), even after its
// engine is gone. It holds two slot-table handles: its manager's, in the process-wide table every
// manager registers in for its lifetime, and its tween's, in that manager's table. A destroyed
// manager has left the first table, so a handle that outlived it resolves to nothing and never
// touches freed memory. The setters return the handle, so a tween is configured where it is made:
//
//   tweens.LocalMoveY(tr, 2, 0.4f).SetEase(Ease::InSine).SetLoops(-1, Tween::LoopType::Yoyo);
//
// Timing (delay, loops, real time) can only change before the tween first advances and before it
// joins a sequence; the ease and the callbacks can change at any time.
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;
class TweenCore;

class Tween {
public:
    enum class LoopType {
        Restart,  // every pass plays from the start value to the end value
        Yoyo,     // passes alternate forwards and backwards
    };

    Tween() = default;

    // Created and neither finished nor killed.
    bool IsActive() const;

    Tween& SetEase(Ease ease);
    // Waits this long (in the tween's own time) before it starts and reads its start value.
    Tween& SetDelay(float seconds);
    // count passes (-1: for ever); a pass that ends inside a frame carries the rest of the frame
    // into the next pass.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Real (unscaled) time: keeps playing while the game is paused. Default: game time.
    Tween& SetRealTime(bool realTime = true);
    // The object Kill(target) finds it by, and whose destruction ends it silently. Value tweens
    // have their target already; use it for sequences and delayed calls.
    Tween& SetTarget(const Object& target);
    // Runs when the tween completes (at its end, or when completed by Kill(true)); never when it
    // is killed without completing or its target is gone.
    Tween& OnComplete(std::function<void()> callback);
    // Runs at the end of every pass (loop).
    Tween& OnStepComplete(std::function<void()> callback);

    // Ends the tween. complete: first jumps to the end value and runs the callbacks (an endless
    // loop completes at the end of its current pass). Killing a tween inside a sequence acts on
    // the whole sequence.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // One pass, or all passes (infinity for an endless loop); the delay is not included.
    float GetDuration(bool includeLoops = true) const;

    // The tween's slot-table handle, for keys and logs.
    Handle<TweenCore> GetHandle() const { return _tween; }

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(Handle<TweenManager> manager, Handle<TweenCore> tween) : _manager(manager), _tween(tween) {}
    TweenManager* GetManager() const;  // null once the manager is gone
    TweenCore* Resolve() const;
    // The core when its timing may still change; logs and returns null otherwise.
    TweenCore* ResolveEditable(const char* what) const;

    Handle<TweenManager> _manager;
    Handle<TweenCore> _tween;
};

}  // namespace engine
