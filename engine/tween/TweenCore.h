#pragma once
// The timeline every tween and sequence shares (internal to engine/tween; game code holds Tween
// handles). Time after the delay runs through passes of Duration each (loops); Goto moves to a
// time, playing pass ends, loop restarts and callbacks in order, and the subclass applies the
// value for a point inside a pass (SweepTo).
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class SequenceCore;

class TweenCore {
public:
    TweenCore(ObjectId target, double duration) : Target(target), Duration(duration) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Configuration, fixed once the tween first advances.
    ObjectId Target;      // gone: the tween ends silently; also its kill-by-target key
    double Duration = 0;  // one pass
    double Delay = 0;
    int Loops = 1;  // -1: for ever
    Tween::LoopType LoopKind = Tween::LoopType::Restart;
    Ease EaseKind = Ease::OutQuad;
    bool RealTime = false;
    std::function<void()> OnCompleteCallback;
    std::function<void()> OnStepCompleteCallback;

    // Bookkeeping of the manager.
    Handle<TweenCore> Self;  // finished once the manager's table no longer has it
    uint64_t CreatedFrame = 0;
    ObjectId IndexedTarget;          // the key it is filed under in the manager's registry
    TweenCore* Parent = nullptr;     // the sequence holding it
    TweenCore* Root = this;          // the top-level tween it plays under
    double Position = 0;             // top level: time since creation, delay included
    bool Advanced = false;           // advanced once: timing is fixed
    bool Busy = false;               // the root is being advanced or completed right now
    bool Killed = false;             // root: ended by a kill while busy
    bool Lost = false;               // root: a target is gone; ends without callbacks
    bool CompleteRequested = false;  // root: completed from inside its own callbacks

    virtual SequenceCore* AsSequence() { return nullptr; }

    bool IsStarted() const { return _started; }
    bool IsComplete() const { return _complete; }
    // Loop count in force: an endless loop of zero length plays once.
    int EffectiveLoops() const { return (Loops < 0 && Duration <= 0) ? 1 : Loops; }
    // Time after the delay until the end (infinity for endless loops).
    double FullDuration() const;
    // Where Kill(complete) jumps to: the end, or for endless loops the end of the current pass.
    double EndTime() const;
    // Length inside a sequence: delay plus every pass.
    double Span() const { return Delay + Duration * (EffectiveLoops() < 0 ? 1 : EffectiveLoops()); }

    // Moves to time t after the delay (t < 0: not started yet). Moving forward plays pass ends and
    // callbacks in order unless quiet; moving back (a sequence rewinding) is always quiet.
    // False: stop at once, the root was killed or a target is gone.
    bool Goto(double t, bool quiet);
    // Ends an endless loop where it stands and runs OnComplete.
    void ForceComplete();

protected:
    // Reads the start value when the tween starts (after its delay).
    virtual bool Startup() = 0;
    // Shows the point `inner` (seconds into a pass, 0..Duration); progress is inner / Duration,
    // or for a zero-length pass 1 at its end and 0 at its start.
    virtual bool SweepTo(double inner, double progress, bool quiet) = 0;
    // A forward pass begins: callbacks at its start may run again.
    virtual void ResetPass() {}

    bool IsTargetAlive() const { return Target.IsEmpty() || Object::IsAlive(Target); }
    bool MarkLost() {
        Root->Lost = true;
        return false;
    }
    bool IsHalted() const { return Root->Killed || Root->Lost; }
    // Runs a callback (an exception is logged, not thrown); false when it halted the tween.
    bool Fire(std::function<void()>& callback);

private:
    bool IsForwardPass(int64_t pass) const { return LoopKind == Tween::LoopType::Restart || pass % 2 == 0; }
    double InnerOf(int64_t pass, double local) const {
        return IsForwardPass(pass) ? local : Duration - local;
    }
    bool BeginNextPass(double t);
    bool Rewind(double t);

    bool _started = false;
    bool _complete = false;
    bool _atPassEnd = false;  // stopped exactly at the end of _pass; the next pass begins when time moves on
    int64_t _pass = 0;
    double _t = 0;
};

}  // namespace engine
