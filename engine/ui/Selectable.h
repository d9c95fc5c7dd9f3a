#pragma once
// Base of the controls the player presses (buttons, toggles): an interactable switch that also
// honours the canvas groups above the control.
#include "engine/input/PointerReceiver.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

class Selectable : public Component, public PointerReceiver {
public:
    static void DeclareFields(FieldTable<Selectable>& f);

    // The control's own switch.
    bool GetInteractable() const { return _interactable; }
    void SetInteractable(bool i) { _interactable = i; }
    // The switch, the enabled state and every canvas group above allow a press.
    bool IsInteractable() const;

protected:
    bool _interactable = true;
};

}  // namespace engine
