/*
 * Looks component types up by name or dynamic type and runs their fields and operations through
 * type-erased calls. Add fills both indexes with plain pointers to the TypeInfo objects that
 * _types owns, and these stay valid when that vector grows because it holds unique_ptrs.
 * InvokeOperation then joins the two halves, finding a type for each component and trying its
 * operations.
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

const FieldEntry* ComponentRegistry::TypeInfo::FindField(std::string_view name) const {
    for (const FieldEntry& f : _fields)
        if (f.Name == name) return &f;
    return nullptr;
}

Json ComponentRegistry::TypeInfo::DumpFields(const Component& c, const FieldDumpContext& ctx) const {
    Json out = Json::object();
    // The field entries cast this void pointer straight back to the registered type, so it must be
    // that type's address, which under multiple inheritance can differ from the Component's.
    const void* self = _constCast(&c);
    for (const FieldEntry& f : _fields)
        out[f.Name] = f.Dump(self, ctx);
    return out;
}

void ComponentRegistry::TypeInfo::CopyFields(const Component& source, Component& copy,
                                             const FieldCopyContext& ctx) const {
    const void* src = _constCast(&source);
    void* dst = _cast(&copy);
    for (const FieldEntry& f : _fields)
        f.Copy(src, dst, ctx);
}

bool ComponentRegistry::TypeInfo::TryOperation(Component& c, std::string_view operation, bool value) const {
    for (const Operation& op : _operations)
        if (op.Name == operation) {
            // A copy: the operation may register more types or replace this one.
            const OperationCall call = op.Call;
            return call(c, value);
        }
    return false;
}

void ComponentRegistry::TypeInfo::SetOperation(std::string_view name, OperationCall call) {
    for (Operation& op : _operations)
        if (op.Name == name) {
            op.Call = std::move(call);
            return;
        }
    _operations.push_back({std::string(name), std::move(call)});
}

// Both checks come before the first insert, so a refused type leaves the indexes and the list
// unchanged and is freed on return.
ComponentRegistry::TypeInfo* ComponentRegistry::Add(std::unique_ptr<TypeInfo> info) {
    if (_byName.contains(info->GetName()) || _byType.contains(info->GetType())) {
        Log::Error("component type registered twice: " + info->GetName());
        return nullptr;
    }
    // Taken before the move below, which leaves info null.
    TypeInfo* added = info.get();
    _byName.emplace(added->GetName(), added);
    _byType.emplace(added->GetType(), added);
    _types.push_back(std::move(info));
    return added;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::string_view name) const {
    const auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::FindFor(const Component& c) const {
    // typeid on a reference gives the dynamic type, so an unregistered subclass of a registered
    // type yields null here.
    const auto it = _byType.find(std::type_index(typeid(c)));
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::GetNames() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : _byName)
        names.push_back(name);
    return names;
}

bool ComponentRegistry::InvokeOperation(SceneObject& target, std::string_view operation, bool value) const {
    // Handles, not pointers: an operation may add or destroy components.
    std::vector<Ref<Component>> components;
    for (const auto& c : target.GetAllComponents())
        components.emplace_back(c.get());
    // By index: an operation may register types.
    for (const Ref<Component>& ref : components) {
        Component* c = ref.Get();
        if (!c) continue;
        const TypeInfo* own = FindFor(*c);
        if (own && own->TryOperation(*c, operation, value)) return true;
        // Reached when the component's own type is unregistered or lacks the operation. Types it
        // does not derive from turn the call down through their dynamic_cast, so only a base can
        // answer.
        for (size_t i = 0; i < _types.size(); ++i)
            if (_types[i].get() != own && _types[i]->TryOperation(*c, operation, value)) return true;
    }
    return false;
}

}  // namespace engine
