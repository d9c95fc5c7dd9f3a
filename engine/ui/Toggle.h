#pragma once
// An on/off control. A click flips it (within a group, see ToggleGroup). A change of IsOn runs
// OnValueChangedEvent's handlers with the new value, then the operations bound in the template.
// The optional graphic (a check mark) is drawn only while the toggle is on.
//
// Derived controls may extend OnEnable/OnDisable; they must call the toggle's own.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
public:
    Event<bool> OnValueChangedEvent;

    bool IsOn() const { return _isOn; }
    // Sets the state and notifies; the group keeps its rule (see ToggleGroup).
    void SetIsOn(bool on);
    // Sets the state without running any handler (the group still turns the others off).
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* GetGroup() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* g);

    const std::vector<UiBinding>& GetOnValueChangedBindings() const { return _onValueChanged; }
    void AddOnValueChangedBinding(UiBinding b) { _onValueChanged.push_back(std::move(b)); }

    // What a click does: flips the state unless the group forbids turning it off.
    void Click();
    void OnPointerClick(const PointerEvent& e) override;

    static void DeclareFields(FieldTable<Toggle>& f);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
    std::vector<UiBinding> _onValueChanged;
};

}  // namespace engine
