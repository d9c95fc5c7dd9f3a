/*
 * Chains two scale tweens, the completion of the first starting the second, around the scale found
 * when Do is called.
 */
#include "game/ui/TweenerDataScaleChange.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace roomhop {

void TweenerDataScaleChange::DeclareFields(engine::FieldTable<TweenerDataScaleChange>& f) {
    f.Include<TweenerData>()
        .Field("_startScale", &TweenerDataScaleChange::_startScale)
        .Field("_startDuration", &TweenerDataScaleChange::_startDuration)
        .Field("_endDuration", &TweenerDataScaleChange::_endDuration);
}

void TweenerDataScaleChange::Do(engine::Transform& tr, std::function<void()> onEnd) const {
    engine::TweenManager& tweens = tr.GetEngine().GetTweens();
    const glm::vec3 s = tr.GetLocalScale();
    tweens.Kill(tr);
    const engine::Ref<engine::Transform> target(tr);
    // The speed multiplies the time, so a larger value plays slower: 0.2 seconds at speed 2 take
    // 0.4.
    const float backDuration = _endDuration * _speed;
    const bool loop = _timeType == TweenerTimeType::Loop;
    // With the default factor, S = (1, 2, 1) goes to (0.8, 1.6, 0.8). The delay belongs to this
    // step alone, so a loop does not wait again.
    tweens.Scale(tr, s * _startScale, _startDuration * _speed)
        .SetDelay(_delay)
        .SetRealTime()
        .OnComplete([target, s, backDuration, loop, onEnd = std::move(onEnd)] {
            if (!target) return;
            engine::Tween second =
                target->GetEngine().GetTweens().Scale(*target, s, backDuration).SetRealTime();
            // Yoyo reverses each pass, so the scale swings between the two ends without a jump.
            if (loop)
                second.SetLoops(-1, engine::Tween::LoopType::Yoyo);
            else if (onEnd)
                second.OnComplete(onEnd);
        });
}

}  // namespace roomhop
