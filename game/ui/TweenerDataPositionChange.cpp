/*
 * Chains two local moves: the completion of the first starts the second, which then either loops
 * or reports the end. Both targets are offsets from the position found when Do is called.
 */
#include "game/ui/TweenerDataPositionChange.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace roomhop {

void TweenerDataPositionChange::DeclareFields(engine::FieldTable<TweenerDataPositionChange>& f) {
    f.Include<TweenerData>()
        .Field("_startPlace", &TweenerDataPositionChange::_startPlace)
        .Field("_endPlace", &TweenerDataPositionChange::_endPlace)
        .Field("_startDuration", &TweenerDataPositionChange::_startDuration)
        .Field("_endDuration", &TweenerDataPositionChange::_endDuration);
}

void TweenerDataPositionChange::Do(engine::Transform& tr, std::function<void()> onEnd) const {
    engine::TweenManager& tweens = tr.GetEngine().GetTweens();
    // Taken as the base even in the middle of a running move, which is why WindowBase::PopAgain
    // completes running tweens before playing again.
    const glm::vec3 p = tr.GetLocalPosition();
    tweens.Kill(tr);
    const engine::Ref<engine::Transform> target(tr);
    // The step's values are copied: the asset may be released while an element still plays it.
    const glm::vec3 back = p + _endPlace;
    const float backDuration = _endDuration;
    const bool loop = _timeType == TweenerTimeType::Loop;
    // From y = 5 with the default offsets the element goes to 7 and then back to 5; a loop jumps
    // to 7 before each repeat.
    tweens.LocalMove(tr, p + _startPlace, _startDuration)
        .SetRealTime()
        .OnComplete([target, back, backDuration, loop, onEnd = std::move(onEnd)] {
            // The transform may be gone by the time the first move completes.
            if (!target) return;
            engine::Tween second =
                target->GetEngine().GetTweens().LocalMove(*target, back, backDuration).SetRealTime();
            if (loop)
                second.SetLoops(-1, engine::Tween::LoopType::Restart);
            else if (onEnd)
                second.OnComplete(onEnd);
        });
}

}  // namespace roomhop
