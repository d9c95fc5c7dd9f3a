#pragma once
// The animators that are active and enabled, stepped together in the engine's animation phase
// (after the tweens, before the after-frame hooks, so followers see the animated pose).
// Animators join when enabled and leave when disabled; either may happen while the list is
// stepped (an animated "active" curve switching another animator's object): a leaver's slot is
// cleared and swept after the pass, a joiner steps from the next frame.
#include <cstddef>
#include <vector>

namespace engine {

class Animator;
class EngineContext;

class AnimationSystem {
public:
    explicit AnimationSystem(EngineContext& engine) : _engine(engine) {}
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    // Steps every animator by this frame's scaled time.
    void Advance();

    size_t GetCount() const { return _count; }

private:
    EngineContext& _engine;
    std::vector<Animator*> _animators;  // null where one left during a pass
    size_t _count = 0;
    bool _stepping = false;
    bool _dirty = false;
};

}  // namespace engine
