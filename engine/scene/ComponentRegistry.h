#pragma once
// Component types by name, each with its one field declaration (FieldTable.h). Templates create
// components by name, copies by dynamic type, and both load, copy and dump through the fields.
//
//     registry.Register<Mover>("Mover");   // Mover::DeclareFields(FieldTable<Mover>&), if it has one
//
// The registry starts empty; the engine registers its own components (runtime/EngineComponents).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

class ComponentRegistry {
public:
    class TypeInfo {
    public:
        const std::string& GetName() const { return _name; }
        std::type_index GetType() const { return _type; }
        std::unique_ptr<Component> Create() const { return _create(); }
        // True for a component of this type or of a type derived from it.
        bool IsInstance(const Component& c) const { return _isInstance(c); }

        const std::vector<FieldEntry>& GetFields() const { return _fields; }
        const FieldEntry* FindField(std::string_view name) const;
        // Loads one field of `c` (which must be of this type); false with ctx.Error on a bad value.
        bool LoadField(Component& c, const FieldEntry& field, const Json& value,
                       FieldLoadContext& ctx) const {
            return field.Load(_cast(&c), value, ctx);
        }
        // Every declared field, in declaration order.
        Json DumpFields(const Component& c, const FieldDumpContext& ctx) const;
        void CopyFields(const Component& source, Component& copy, const FieldCopyContext& ctx) const;

    private:
        friend class ComponentRegistry;
        TypeInfo(std::string name, std::type_index type) : _name(std::move(name)), _type(type) {}

        std::string _name;
        std::type_index _type;
        std::unique_ptr<Component> (*_create)() = nullptr;
        bool (*_isInstance)(const Component&) = nullptr;
        void* (*_cast)(Component*) = nullptr;
        const void* (*_constCast)(const Component*) = nullptr;
        std::vector<FieldEntry> _fields;
    };

    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Registers T under `name`. A second registration of a name or a type is refused with an error.
    template <class T>
    void Register(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The registered type of a component's dynamic type; null if it is not registered.
    const TypeInfo* FindFor(const Component& c) const { return Find(std::type_index(typeid(c))); }
    std::unique_ptr<Component> Create(std::string_view name) const;
    std::vector<std::string> GetNames() const;

private:
    bool Add(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::map<std::string, const TypeInfo*, std::less<>> _byName;
    std::unordered_map<std::type_index, const TypeInfo*> _byType;
};

template <class T>
void ComponentRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    auto info = std::unique_ptr<TypeInfo>(new TypeInfo(std::move(name), std::type_index(typeid(T))));
    info->_create = [] { return std::unique_ptr<Component>(new T()); };
    info->_isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info->_cast = [](Component* c) -> void* { return static_cast<T*>(c); };
    info->_constCast = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
    if constexpr (DeclaresFields<T>) {
        FieldTable<T> table;
        T::DeclareFields(table);
        info->_fields = table.GetEntries();
    }
    Add(std::move(info));
}

}  // namespace engine
