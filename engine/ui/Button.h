#pragma once
// A pressable control: a click (press and release on it) runs OnClickEvent's handlers, then the
// operations bound in its template, while it is interactable.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> OnClickEvent;

    const std::vector<UiBinding>& GetOnClickBindings() const { return _onClick; }
    void AddOnClickBinding(UiBinding b) { _onClick.push_back(std::move(b)); }

    // What a click does; for scripts and tests that press a button directly. Nothing when the
    // button is not interactable.
    void Click();

    void OnPointerClick(const PointerEvent& e) override;

    static void DeclareFields(FieldTable<Button>& f);

private:
    std::vector<UiBinding> _onClick;
};

}  // namespace engine
