/*
 * Runs a click through sound, press animation and bound operations, with `_busy` blocking further
 * clicks until the animation ends. Player clicks and ForceClick both enter through Click, so both
 * obey `_busy` and `_isDisable`. OnFrame releases `_busy` when the tween has vanished without its
 * end callback.
 */
#include "game/ui/ClickTweenerPlayUi.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/services/AudioManager.h"

namespace roomhop {

void ClickTweenerPlayUi::DeclareFields(engine::FieldTable<ClickTweenerPlayUi>& f) {
    f.Field("_clickSound", &ClickTweenerPlayUi::_clickSound)
        .Field("_transform", &ClickTweenerPlayUi::_transform)
        .Field("_data", &ClickTweenerPlayUi::_data)
        .Field("_event", &ClickTweenerPlayUi::_event)
        .Field("_onClickEvent", &ClickTweenerPlayUi::_onClickEvent)
        .Field("_playSound", &ClickTweenerPlayUi::_playSound)
        .Field("_busy", &ClickTweenerPlayUi::_busy)
        .Field("_isDisable", &ClickTweenerPlayUi::_isDisable);
}

void ClickTweenerPlayUi::OnPointerClick(const engine::PointerEvent&) {
    Click();
}

void ClickTweenerPlayUi::ForceClick() {
    Click();
}

void ClickTweenerPlayUi::Click() {
    if (_isDisable || _busy) return;
    if (_playSound)
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(_clickSound);
    if (!_data) {
        engine::Log::Error(GetSceneObject().GetName() + "Has no tween data on it!");
        FireEvent();
        return;
    }
    // Set before the operations run, so a click they trigger on this same element is ignored.
    _busy = true;
    // The operations or the wait for the animation's end may outlive this component, so the code
    // after them checks this reference before touching a member.
    const engine::Ref<ClickTweenerPlayUi> self(this);
    if (_onClickEvent) {
        FireEvent();
        if (!self) return;
        _data->Do(Animated(), [self] {
            if (self) self->_busy = false;
        });
    } else {
        _data->Do(Animated(), [self] {
            if (!self) return;
            // Cleared before the operations run, so they may click this element again.
            self->_busy = false;
            self->FireEvent();
        });
    }
}

void ClickTweenerPlayUi::FireEvent() {
    engine::UiBinding::InvokeAll(_event, *this, false);
}

void ClickTweenerPlayUi::OnFrame() {
    // The animation was stopped from outside, so its end will never come.
    if (_busy && !GetEngine().GetTweens().IsTweening(Animated())) _busy = false;
}

}  // namespace roomhop
