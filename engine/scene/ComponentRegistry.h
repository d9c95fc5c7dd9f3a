#pragma once
// Component types by name, each with its one field declaration (FieldTable.h) and its named
// operations. Templates create components by name, copies by dynamic type, and both load, copy
// and dump through the fields; a control's template bindings call the operations by name.
//
//     registry.Register<Mover>("Mover");   // Mover::DeclareFields(FieldTable<Mover>&), if it has one
//     registry.Register<WindowCharacterSelect>("WindowCharacterSelect")
//         .Expose("OnClickSelect", &WindowCharacterSelect::OnClickSelect)   // void()
//         .Expose("OnToggleSex", &WindowCharacterSelect::OnToggleSex);     // void(bool)
//
// The registry starts empty; the engine registers its own components (runtime/EngineComponents).
// Each engine has its own registry, so a test's types and operations end with its engine.
#include <functional>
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

class SceneObject;

class ComponentRegistry {
public:
    template <class T>
    class Registration;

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

        // Runs the operation on `c` if it is of this type (or derived) and the type exposes it.
        bool TryOperation(Component& c, std::string_view operation, bool value) const;

    private:
        friend class ComponentRegistry;
        template <class T>
        friend class Registration;
        TypeInfo(std::string name, std::type_index type) : _name(std::move(name)), _type(type) {}

        // An operation takes nothing or one bool (a toggle's new value; a click passes false).
        // False when `c` is not of this type.
        using OperationCall = std::function<bool(Component& c, bool value)>;
        struct Operation {
            std::string Name;
            OperationCall Call;
        };
        void SetOperation(std::string_view name, OperationCall call);

        std::string _name;
        std::type_index _type;
        std::unique_ptr<Component> (*_create)() = nullptr;
        bool (*_isInstance)(const Component&) = nullptr;
        void* (*_cast)(Component*) = nullptr;
        const void* (*_constCast)(const Component*) = nullptr;
        std::vector<FieldEntry> _fields;
        std::vector<Operation> _operations;
    };

    // What Register returns, to expose T's operations. Exposing a name again replaces it. A
    // method of a base of T may be exposed too; exposing on a refused registration does nothing.
    template <class T>
    class Registration {
    public:
        Registration& Expose(std::string_view operation, void (T::*method)()) {
            return Add(operation, [method](T& t, bool) { (t.*method)(); });
        }
        Registration& Expose(std::string_view operation, void (T::*method)(bool)) {
            return Add(operation, [method](T& t, bool v) { (t.*method)(v); });
        }

    private:
        friend class ComponentRegistry;
        explicit Registration(TypeInfo* info) : _info(info) {}
        template <class Fn>
        Registration& Add(std::string_view operation, Fn fn) {
            if (_info)
                _info->SetOperation(operation, [fn](Component& c, bool v) {
                    T* t = dynamic_cast<T*>(&c);
                    if (!t) return false;
                    fn(*t, v);
                    return true;
                });
            return *this;
        }
        TypeInfo* _info;
    };

    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Registers T under `name`. A second registration of a name or a type is refused with an error.
    template <class T>
    Registration<T> Register(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    // The registered type of a component's dynamic type; null if it is not registered.
    const TypeInfo* FindFor(const Component& c) const;
    std::vector<std::string> GetNames() const;

    // Runs `operation` on the first component of `target` (in component order) that has it: its
    // own type's operation first, else one a registered base exposes (in registration order).
    // False when no component has it.
    bool InvokeOperation(SceneObject& target, std::string_view operation, bool value) const;

private:
    TypeInfo* Add(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::map<std::string, const TypeInfo*, std::less<>> _byName;
    std::unordered_map<std::type_index, const TypeInfo*> _byType;
};

template <class T>
ComponentRegistry::Registration<T> ComponentRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    auto info = std::unique_ptr<TypeInfo>(new TypeInfo(std::move(name), std::type_index(typeid(T))));
    info->_create = [] { return std::unique_ptr<Component>(Component::Make<T>()); };
    info->_isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info->_cast = [](Component* c) -> void* { return static_cast<T*>(c); };
    info->_constCast = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
    if constexpr (DeclaresFields<T>) {
        FieldTable<T> table;
        T::DeclareFields(table);
        info->_fields = table.GetEntries();
    }
    return Registration<T>(Add(std::move(info)));
}

}  // namespace engine
