/*
 * Mirrors the toggle's state onto two scene objects, through a change handler that is connected
 * only while the component is enabled.
 */
#include "game/ui/CustomToggleUi.h"

namespace roomhop {

void CustomToggleUi::DeclareFields(engine::FieldTable<CustomToggleUi>& f) {
    f.Include<engine::Toggle>()
        .Field("Enable", &CustomToggleUi::Enable)
        .Field("Disable", &CustomToggleUi::Disable);
}

void CustomToggleUi::OnEnable() {
    Toggle::OnEnable();
    OnValueChangedEvent.Connect(*this, [this](bool state) { OnToggle(state); });
    // Sets the look at once, without waiting for a change; this also catches up with a change made
    // while disabled.
    OnToggle(IsOn());
}

void CustomToggleUi::OnDisable() {
    Toggle::OnDisable();
    OnValueChangedEvent.Disconnect(*this);
}

void CustomToggleUi::OnToggle(bool) {
    const bool on = IsOn();
    if (Enable) Enable->SetActive(on);
    if (Disable) Disable->SetActive(!on);
}

}  // namespace roomhop
