/*
 * Holds the enabled toggles of a group in joining order and enforces at most one on. A toggle that
 * turns on calls back into NotifyToggleOn, which switches the others off through Toggle::Set, and
 * Set in turn asks the group whether a switch-off is allowed. Loops that run handlers work on
 * copied handles.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::DeclareFields(FieldTable<ToggleGroup>& f) {
    f.Field("allowSwitchOff", &ToggleGroup::_allowSwitchOff);
}

void ToggleGroup::Register(Toggle& t) {
    // Joining twice keeps the first place in the order and adds no duplicate.
    for (const Ref<Toggle>& r : _toggles)
        if (r.Get() == &t) return;
    _toggles.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
    // Handles of destroyed toggles are swept out on the same pass.
    std::erase_if(_toggles, [&t](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const Ref<Toggle>& r : _toggles)
        if (Toggle* t = r.Get(); t && t->IsOn()) return t;
    return nullptr;
}

std::vector<Toggle*> ToggleGroup::GetActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& r : _toggles)
        if (Toggle* t = r.Get(); t && t->IsOn()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    // A snapshot: handlers may join or leave toggles.
    const std::vector<Ref<Toggle>> toggles = _toggles;
    // As long as `on` stays on, Set finds it in the group and does not refuse to turn the others
    // off.
    for (const Ref<Toggle>& r : toggles)
        if (Toggle* t = r.Get(); t && t != &on) t->Set(false, notify);
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allow = _allowSwitchOff;
    // Without this, Toggle::Set would turn the last toggle straight back on.
    _allowSwitchOff = true;
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& r : toggles)
        if (Toggle* t = r.Get()) t->SetIsOn(false);
    _allowSwitchOff = allow;
}

void ToggleGroup::EnsureValidState() {
    if (!_allowSwitchOff && !AnyTogglesOn() && !_toggles.empty())
        if (Toggle* first = _toggles.front().Get()) first->SetIsOn(true);
    std::vector<Ref<Toggle>> on;
    for (Toggle* t : GetActiveToggles())
        on.emplace_back(t);
    // Starts at 1 to keep the first: with A, B and C on, B and C go off.
    for (size_t i = 1; i < on.size(); ++i)
        if (Toggle* t = on[i].Get()) t->SetIsOn(false);
}

void ToggleGroup::OnFirstFrame() {
    EnsureValidState();
}

}  // namespace engine
