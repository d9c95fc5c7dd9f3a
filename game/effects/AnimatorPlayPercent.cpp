/*
 * Replays the state on every enable, so switching the object off and on brings it back to _time.
 */
#include "game/effects/AnimatorPlayPercent.h"

#include "engine/animation/Animator.h"
#include "engine/scene/FieldTable.h"

namespace roomhop {

void AnimatorPlayPercent::DeclareFields(engine::FieldTable<AnimatorPlayPercent>& f) {
    f.Field("_animator", &AnimatorPlayPercent::_animator)
        .Field("_name", &AnimatorPlayPercent::_name)
        .Field("_time", &AnimatorPlayPercent::_time);
}

void AnimatorPlayPercent::OnEnable() {
    // An unset or destroyed animator is skipped; _time 0.25 starts a quarter of the way in.
    if (engine::Animator* animator = _animator.Get()) animator->Play(_name, _time);
}

}  // namespace roomhop
