/*
 * Keeps raw pointers to the enabled animators and steps them by the frame's time; during that pass
 * a leaver's slot is nulled, not erased, so the indices still ahead keep their meaning.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/EngineContext.h"

namespace engine {

void AnimationSystem::Add(Animator& animator) {
    // May move the storage during a pass, which is why Advance walks by index.
    _animators.push_back(&animator);
    ++_count;
}

void AnimationSystem::Remove(Animator& animator) {
    const auto it = std::find(_animators.begin(), _animators.end(), &animator);
    if (it == _animators.end()) return;
    --_count;
    if (_stepping) {
        *it = nullptr;
        _dirty = true;
    } else {
        _animators.erase(it);
    }
}

void AnimationSystem::Advance() {
    const float dt = _engine.GetTime().DeltaTime;
    _stepping = true;
    const size_t n = _animators.size();  // joiners step from the next frame
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = _animators[i]) a->Advance(dt);
    _stepping = false;
    if (_dirty) {
        std::erase(_animators, nullptr);
        _dirty = false;
    }
}

}  // namespace engine
