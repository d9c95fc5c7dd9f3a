#include "engine/scene/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace engine {

const FieldEntry* ComponentRegistry::TypeInfo::FindField(std::string_view name) const {
    for (const FieldEntry& f : _fields)
        if (f.Name == name) return &f;
    return nullptr;
}

Json ComponentRegistry::TypeInfo::DumpFields(const Component& c, const FieldDumpContext& ctx) const {
    Json out = Json::object();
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

bool ComponentRegistry::Add(std::unique_ptr<TypeInfo> info) {
    if (_byName.contains(info->GetName()) || _byType.contains(info->GetType())) {
        Log::Error("component type registered twice: " + info->GetName());
        return false;
    }
    _byName.emplace(info->GetName(), info.get());
    _byType.emplace(info->GetType(), info.get());
    _types.push_back(std::move(info));
    return true;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::string_view name) const {
    const auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::type_index type) const {
    const auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    const TypeInfo* info = Find(name);
    return info ? info->Create() : nullptr;
}

std::vector<std::string> ComponentRegistry::GetNames() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : _byName)
        names.push_back(name);
    return names;
}

}  // namespace engine
