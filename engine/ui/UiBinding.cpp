/*
 * Runs the operations a template bound to a control, passing each the same bool. Every binding is
 * resolved by its target handle and then by operation name through the component registry, and a
 * failure of either is logged.
 */
#include "engine/ui/UiBinding.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void UiBinding::InvokeAll(const std::vector<UiBinding>& bindings, const Component& control, bool value) {
    // A copy: an operation may destroy the control and its bindings with it.
    const std::vector<UiBinding> calls = bindings;
    // Path and registry are fetched before the first operation, because the control may be gone
    // once one has run.
    const std::string where = control.GetSceneObject().GetPath();
    const ComponentRegistry& registry = control.GetEngine().GetRegistry();
    for (const UiBinding& b : calls) {
        SceneObject* target = b.Target.Get();
        if (!target) {
            Log::Error(where + ": the target of the binding to \"" + b.Operation + "\" no longer exists");
            continue;
        }
        if (!registry.InvokeOperation(*target, b.Operation, value))
            Log::Error(where + ": no component of " + target->GetPath() + " has the operation \"" +
                       b.Operation + "\"");
    }
}

}  // namespace engine
