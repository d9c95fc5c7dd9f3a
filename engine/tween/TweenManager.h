#pragma once
// Tweens and sequences, advanced once a frame in the tween phase of Engine::Frame (after the
// frame tasks, so tweens win over game code that moved the same values).
//
// Rules (docs/ARCHITECTURE.md, "Tweens", has the full table):
// - A tween starts counting from the moment it is made: one made before the tween phase of a
//   frame takes its first step in that phase with no time, so it never runs a callback inside the
//   call that made it. A zero duration therefore completes at the next advance, even while the
//   game is paused (unless it has a delay in game time).
// - The start value is read when the tween starts (after its delay).
// - Tweens are filed by target, so Kill(target) is a lookup. Killing ends at once and runs no
//   callback; killing with complete jumps to the end value and runs the callbacks first.
// - A tween whose target is destroyed ends silently at its next step; so does a sequence as soon
//   as it reaches a part whose target is gone.
// - Kill, complete and new tweens are safe from inside any callback; a tween made during the
//   tween phase takes its first step in the next frame.
// Tweens live in the manager's slot table; a Tween handle is that table handle plus the
// manager's own, from the process-wide table of live managers, so it resolves to nothing once
// either is gone (see Tween.h).
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/SlotTable.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace engine {
class EngineContext;
class Transform;

// Targets the tween templates accept, by what they offer.
template <class T>
concept ColorTweenTarget = std::derived_from<T, Object> && requires(T& t, const Color& c) {
    { t.GetColor() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
template <class T>
concept AlphaTweenTarget = std::derived_from<T, Object> && requires(T& t, float a) {
    { t.GetAlpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <class T>
concept VolumeTweenTarget = std::derived_from<T, Object> && requires(T& t, float v) {
    { t.GetVolume() } -> std::convertible_to<float>;
    t.SetVolume(v);
};

class TweenManager {
public:
    enum class RotateMode {
        Shortest,   // along the shorter arc to the end rotation
        Beyond360,  // Euler angles blended as numbers: 0 -> 720 about Z turns twice
    };

    explicit TweenManager(EngineContext& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Transform tweens; the target is the transform.
    Tween Move(Transform& t, const glm::vec3& to, float duration);  // world position
    Tween LocalMove(Transform& t, const glm::vec3& to, float duration);
    // One local axis; the other two stay free for other tweens or code.
    Tween LocalMoveX(Transform& t, float to, float duration);
    Tween LocalMoveY(Transform& t, float to, float duration);
    Tween LocalMoveZ(Transform& t, float to, float duration);
    Tween Rotate(Transform& t, const glm::vec3& eulerTo, float duration,
                 RotateMode mode = RotateMode::Shortest);
    Tween LocalRotate(Transform& t, const glm::vec3& eulerTo, float duration,
                      RotateMode mode = RotateMode::Shortest);
    Tween Scale(Transform& t, const glm::vec3& to, float duration);
    Tween Scale(Transform& t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }
    // Swings the local scale by `punch` and back to where it was (linear time by default).
    Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1);

    // Colour of anything with GetColor/SetColor (images, sprite renderers).
    template <ColorTweenTarget T>
    Tween ColorTo(T& target, const Color& to, float duration);
    // Alpha of anything with GetAlpha/SetAlpha (canvas groups), else of its colour.
    template <class T>
    requires AlphaTweenTarget<T> || ColorTweenTarget<T> Tween Fade(T& target, float to, float duration);
    template <VolumeTweenTarget T>
    Tween Volume(T& source, float to, float duration);
    // Any float, vector or colour through a getter and a setter; ends silently with `owner`
    // (an empty id: no owner, it runs to its end).
    template <class V, class Get, class Set>
    Tween To(ObjectId owner, Get get, Set set, const V& to, float duration);

    Sequence CreateSequence();
    // Runs `callback` after `seconds` of game (or real) time: an empty sequence with a delay.
    Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);

    // Kills every tween and sequence that animates `target`; returns how many ended.
    int Kill(ObjectId target, bool complete = false);
    int Kill(const Object& target, bool complete = false) { return Kill(target.GetId(), complete); }
    void KillAll(bool complete = false);
    bool IsTweening(ObjectId target) const;
    bool IsTweening(const Object& target) const { return IsTweening(target.GetId()); }
    // Top-level tweens and sequences still playing.
    size_t GetActiveCount() const;

    // The tween phase: steps every playing tween by the frame's game or real duration.
    void Advance();

private:
    friend class Tween;
    friend class Sequence;

    template <class V, class Get, class Set, class Mix>
    Tween Make(ObjectId target, float duration, const V& end, Get get, Set set, Mix mix) {
        return Add(std::make_unique<ValueTween<V, Get, Set, Mix>>(target, duration, end, std::move(get),
                                                                  std::move(set), std::move(mix)));
    }
    Tween Add(std::unique_ptr<TweenCore> core);
    // The manager a handle names, while it exists.
    static TweenManager* Find(Handle<TweenManager> manager);
    TweenCore* Resolve(Handle<TweenCore> tween) const;
    bool IsLive(const TweenCore& core) const { return _tweens.Contains(core.Self); }
    TweenCore* CoreAt(uint32_t slot) const { return _tweens.At(slot).get(); }
    void KillCore(TweenCore& core, bool complete);
    void Retarget(TweenCore& core, ObjectId target);
    void Step(TweenCore& root, double dt);
    void CompleteNow(TweenCore& root);
    void RunToEnd(TweenCore& root);
    void Finish(TweenCore& root);
    void MarkFinished(TweenCore& core);
    void Index(TweenCore& core);
    void Unindex(TweenCore& core);
    void Sweep();

    EngineContext& _engine;
    Handle<TweenManager> _self;  // in the table of live managers (TweenManager.cpp)
    // A finished tween leaves the table at once (its handles go dead) but keeps its slot and core
    // until the next sweep, since the pass or callback that ended it may still be using it.
    SlotTable<std::unique_ptr<TweenCore>, TweenCore> _tweens;
    std::vector<uint32_t> _pendingFree;  // finished, freed by the next sweep
    std::vector<uint32_t> _sweepScratch;
    std::vector<uint32_t> _active;  // top-level tweens in the order they were made
    std::unordered_map<ObjectId, std::vector<uint32_t>> _byTarget;
    int _advancing = 0;
    bool _nestedAdded = false;  // a tween joined a sequence: drop it from _active
};

// ---- templates ----

template <ColorTweenTarget T>
Tween TweenManager::ColorTo(T& target, const Color& to, float duration) {
    T* p = &target;
    return Make(
        target.GetId(), duration, to, [p] { return Color(p->GetColor()); },
        [p](const Color& c) { p->SetColor(c); }, LerpMix{});
}

template <class T>
requires AlphaTweenTarget<T> || ColorTweenTarget<T> Tween TweenManager::Fade(T& target, float to,
                                                                             float duration) {
    T* p = &target;
    if constexpr (AlphaTweenTarget<T>) {
        return Make(
            target.GetId(), duration, to, [p] { return static_cast<float>(p->GetAlpha()); },
            [p](float a) { p->SetAlpha(a); }, LerpMix{});
    } else {
        return Make(
            target.GetId(), duration, to, [p] { return Color(p->GetColor()).A; },
            [p](float a) { p->SetColor(Color(p->GetColor()).WithAlpha(a)); }, LerpMix{});
    }
}

template <VolumeTweenTarget T>
Tween TweenManager::Volume(T& source, float to, float duration) {
    T* p = &source;
    return Make(
        source.GetId(), duration, to, [p] { return static_cast<float>(p->GetVolume()); },
        [p](float v) { p->SetVolume(v); }, LerpMix{});
}

template <class V, class Get, class Set>
Tween TweenManager::To(ObjectId owner, Get get, Set set, const V& to, float duration) {
    return Make(
        owner, duration, to, [g = std::move(get)]() mutable -> V { return g(); },
        [s = std::move(set)](const V& v) mutable { s(v); }, LerpMix{});
}

}  // namespace engine
