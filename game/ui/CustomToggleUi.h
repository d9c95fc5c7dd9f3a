#pragma once
// An on/off switch that shows one scene object while on (`Enable`) and another while off
// (`Disable`); either may be left empty. It is the engine's toggle with that look added, so the
// toggle's fields (isOn, group, graphic, onValueChanged) are set in the template as usual.
//
// Enabling shows the object of the current state and hides the other, so a template may leave
// both active.
//
//     { "type": "CustomToggleUi", "isOn": true, "Enable": { "ref": "On" }, "Disable": { "ref": "Off" },
//       "onValueChanged": [ { "target": { "ref": "" }, "operation": "OnClickSound" } ] }
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Toggle.h"

namespace roomhop {

class CustomToggleUi : public engine::Toggle {
public:
    // Replace the object shown while on / off; the look follows at the next change or enabling.
    void SetEnable(engine::SceneObject* mobject) { Enable = mobject; }
    void SetDisable(engine::SceneObject* mobject) { Disable = mobject; }

    static void DeclareFields(engine::FieldTable<CustomToggleUi>& f);

    engine::Ref<engine::SceneObject> Enable;
    engine::Ref<engine::SceneObject> Disable;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Reads the toggle's own state, not the value it is handed.
    void OnToggle(bool state);
};

}  // namespace roomhop
