#pragma once
// A control's handler written in a template: the operation `Operation` (exposed with the type's
// registration, ComponentRegistry) of the object `Target`, a reference inside the same template.
//
//   "onClick": [ { "target": { "ref": "" }, "operation": "OnClickSelect" } ]
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace engine {

class SceneObject;
class Component;

struct UiBinding {
    Ref<SceneObject> Target;
    std::string Operation;

    static void DeclareFields(FieldTable<UiBinding>& f) {
        f.Field("target", &UiBinding::Target).Field("operation", &UiBinding::Operation);
    }

    // Runs the bound operations in order. A missing target or operation is the designer's error:
    // logged with the control's path, and the other bindings still run.
    static void InvokeAll(const std::vector<UiBinding>& bindings, const Component& control, bool value);
};

}  // namespace engine
