/*
 * Keeps a process-wide table from operation name to the typed calls exposed under it, and runs one
 * on a scene object. Add fills the table, and Invoke tries the object's components against the
 * entries until a call accepts one.
 */
#include "engine/ui/UiOperations.h"

#include "engine/scene/SceneObject.h"

namespace engine {

std::map<std::string, std::vector<UiOperations::Entry>, std::less<>>& UiOperations::Table() {
    // Built on first use, so operations can be exposed during static initialisation. The
    // transparent comparison lets lookups take a string_view without building a string.
    static std::map<std::string, std::vector<Entry>, std::less<>> table;
    return table;
}

void UiOperations::Add(std::string operation, std::type_index type, TryCall call) {
    auto& entries = Table()[std::move(operation)];
    for (Entry& e : entries)
        if (e.Type == type) {
            e.Call = std::move(call);
            return;
        }
    entries.push_back({type, std::move(call)});
}

bool UiOperations::IsExposed(std::string_view operation) {
    return Table().find(operation) != Table().end();
}

bool UiOperations::Invoke(SceneObject& target, std::string_view operation, bool value) {
    auto it = Table().find(operation);
    if (it == Table().end()) return false;
    // Copy the calls: an operation may expose more operations.
    const std::vector<Entry> entries = it->second;
    // Index loop over a snapshot of handles: the operation may add or destroy components.
    std::vector<Ref<Component>> components;
    for (const auto& c : target.GetAllComponents())
        components.emplace_back(c.get());
    for (const Ref<Component>& ref : components) {
        Component* c = ref.Get();
        if (!c) continue;
        // A call returns false when its cast fails, so a component also matches an entry of its
        // base class. The first match ends the search.
        for (const Entry& e : entries)
            if (e.Call(*c, value)) return true;
    }
    return false;
}

}  // namespace engine
