#pragma once
// Makes its toggles exclusive: turning one on turns the others off (their handlers run first).
// Without AllowSwitchOff a click on the toggle that is on leaves it on, and at its first frame the
// group turns its first toggle on when none is (and keeps only the first when several are).
// Toggles join the group while they are enabled, in the order they were enabled.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool IsAllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool a) { _allowSwitchOff = a; }

    bool AnyTogglesOn() const;
    Toggle* GetFirstActiveToggle() const;
    std::vector<Toggle*> GetActiveToggles() const;
    const std::vector<Ref<Toggle>>& GetToggles() const { return _toggles; }
    // Turns every toggle off, AllowSwitchOff or not, with notification.
    void SetAllTogglesOff();

    static void DeclareFields(FieldTable<ToggleGroup>& f);

protected:
    void OnFirstFrame() override;

private:
    friend class Toggle;
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    // `on` was just turned on: the others go off.
    void NotifyToggleOn(Toggle& on, bool notify);
    void EnsureValidState();

    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
