#include "engine/ui/Button.h"

namespace engine {

void Button::DeclareFields(FieldTable<Button>& f) {
    f.Include<Selectable>();
    f.Field("onClick", &Button::_onClick);
}

void Button::Click() {
    if (!IsInteractable()) return;
    const Ref<Button> self(this);
    OnClickEvent.Raise();
    if (self) UiBinding::InvokeAll(_onClick, *this, false);
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace engine
