#pragma once
// Handle to a sequence: tweens, intervals and callbacks on one timeline (see SequenceCore.h for
// how time moves through it). Build it before it first advances, normally in the statement that
// makes it; a tween added to it must not have advanced yet and then belongs to the sequence:
// killing or completing it, or its target, acts on the whole sequence.
//
//   tweens.CreateSequence()
//       .Append(tweens.Scale(view, s * 1.1f, 0.15f))
//       .Append(tweens.Scale(view, s, 0.15f))
//       .AppendCallback([this] { _pulsing = false; });
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class SequenceCore;

class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the part added last (plays alongside it).
    Sequence& Join(const Tween& tween);
    // At a time from the start of the sequence.
    Sequence& Insert(float at, const Tween& tween);
    // Lengthens the timeline by an empty stretch.
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

    // Tween's setters, returning the sequence for chaining.
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        Tween::SetLoops(count, type);
        return *this;
    }
    Sequence& SetRealTime(bool realTime = true) {
        Tween::SetRealTime(realTime);
        return *this;
    }
    Sequence& SetTarget(const Object& target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& OnStepComplete(std::function<void()> callback) {
        Tween::OnStepComplete(std::move(callback));
        return *this;
    }
    // Each part plays on its own ease.
    Sequence& SetEase(Ease) = delete;

private:
    friend class TweenManager;
    Sequence(Handle<TweenManager> manager, Handle<TweenCore> tween) : Tween(manager, tween) {}
    SequenceCore* Editable() const;
    void AddPart(const Tween& tween, bool join, float at);
};

}  // namespace engine
