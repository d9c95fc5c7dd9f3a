/*
 * Keeps an on/off state in step with its group, its graphic and its handlers. Clicks and both
 * setters end in Set, which stores the value, lets an active group apply its rule, updates the
 * graphic and then notifies. Membership follows enabling: the toggle registers when enabled and
 * leaves when disabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::DeclareFields(FieldTable<Toggle>& f) {
    f.Include<Selectable>();
    f.Field("isOn", &Toggle::_isOn);
    f.Field("group", &Toggle::_group);
    f.Field("graphic", &Toggle::_graphic);
    f.Field("onValueChanged", &Toggle::_onValueChanged);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = _group.Get()) {
        // Joining comes first: the others may go off only if the group already finds this toggle
        // on. Otherwise a group without AllowSwitchOff would keep its last one on.
        g->Register(*this);
        // The toggle that joins while on wins, as if it had just been turned on.
        if (_isOn && g->IsActiveAndEnabled()) g->NotifyToggleOn(*this, true);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = _group.Get()) g->Unregister(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->Unregister(*this);
    _group = group;
    if (group && IsActiveAndEnabled()) {
        group->Register(*this);
        if (_isOn && group->IsActiveAndEnabled()) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    _graphic = g;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    // Setting the same value again runs no handler and does not reach the group.
    if (_isOn == on) return;
    _isOn = on;
    ToggleGroup* g = _group.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // The last toggle of a group that may not be empty stays on.
        if (_isOn || (!g->AnyTogglesOn() && !g->IsAllowSwitchOff())) {
            _isOn = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic();
    // Only a refused switch-off gets here with a state that differs from the request.
    if (_isOn != on && !on) return;  // refused: nothing changed
    if (!notify) return;
    // A handler may destroy this toggle, so the handle is tested before its bindings are read.
    const Ref<Toggle> self(this);
    OnValueChangedEvent.Raise(_isOn);
    if (self) UiBinding::InvokeAll(_onValueChanged, *this, _isOn);
}

void Toggle::Click() {
    if (!IsInteractable()) return;
    Set(!_isOn, true);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace engine
