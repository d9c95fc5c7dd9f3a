/*
 * Ties a tween asset to an element's lifetime: the first frame and Activate start the animation,
 * and destruction kills it.
 */
#include "game/ui/TweenerUi.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace roomhop {

void TweenerUi::DeclareFields(engine::FieldTable<TweenerUi>& f) {
    f.Field("_data", &TweenerUi::_data)
        .Field("_transform", &TweenerUi::_transform)
        .Field("_event", &TweenerUi::_event);
}

void TweenerUi::OnFirstFrame() {
    Activate();
}

void TweenerUi::Activate() {
    if (!_data) {
        engine::Log::Error(GetSceneObject().GetName() + "Has no tween data on it!");
        return;
    }
    // No end callback is passed, since nothing here waits for the animation to finish.
    _data->Do(Animated(), nullptr);
}

void TweenerUi::OnDestroy() {
    GetEngine().GetTweens().Kill(Animated());
}

}  // namespace roomhop
