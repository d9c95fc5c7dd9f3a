/*
 * Copies a tree in two passes. CopyStructure makes the objects and components and records each
 * original with its copy, then Copy runs over the recorded pairs and copies the components'
 * fields, during which FindCopy can answer for the whole tree. The maps and counters are reset at
 * the start of Copy and stay filled after it, so FindCopy and WasCut speak of the latest copy.
 */
#include "engine/templates/TreeCopier.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/FieldTable.h"

namespace engine {

std::unique_ptr<SceneObject> TreeCopier::Copy(const SceneObject& original) {
    _copies.clear();
    _components.clear();
    _made = 0;
    _cut = false;
    _original = &original;
    auto copy = CopyStructure(original);
    // Fields last: a reference may point at any object of the tree, including later siblings.
    for (const Pair& p : _components)
        p.Type->CopyFields(*p.Source, *p.Copy, *this);
    return copy;
}

// Books count objects against the cap, or books nothing and marks the copy as cut. With a cap of
// 3, a root takes 2 and its first component 1; a second component is refused, and CopyStructure
// then goes into no children. Only the first refusal is logged.
bool TreeCopier::Take(size_t count, const SceneObject& at) {
    if (_made + count <= _maxObjects) {
        _made += count;
        return true;
    }
    if (!_cut)
        Log::Error("copy of " + _original->GetPath() + ": more than " + std::to_string(_maxObjects) +
                   " objects (scene objects and components): " + at.GetPath() +
                   " and the rest of the tree left out");
    _cut = true;
    return false;
}

// An object costs 2 because its transform counts as well.
std::unique_ptr<SceneObject> TreeCopier::CopyStructure(const SceneObject& original) {
    // The root always comes out, so an instance always has one.
    if (!Take(2, original) && &original != _original) return nullptr;
    auto copy = SceneObject::Create(original.GetName());
    for (const FieldEntry& setting : FieldsOf<SceneObject>().GetEntries())
        setting.Copy(&original, copy.get(), *this);
    _copies.emplace(&original, copy.get());
    // Create has already made the copy's transform, so it is recorded here, not in the component
    // loop.
    _copies.emplace(&original.GetTransform(), &copy->GetTransform());

    const auto& components = original.GetAllComponents();
    for (size_t i = 1; i < components.size(); ++i) {  // [0] is the transform
        const Component& c = *components[i];
        const ComponentRegistry::TypeInfo* type = _registry.FindFor(c);
        if (!type) {
            Log::Error("cannot copy a component of unregistered type " + field_detail::TypeIdName(typeid(c)) +
                       " on " + original.GetPath());
            continue;
        }
        if (!Take(1, original)) break;
        std::unique_ptr<Component> made = type->Create();
        made->SetEnabled(c.IsEnabled());
        Component& added = copy->AddComponent(std::move(made));
        _copies.emplace(&c, &added);
        _components.push_back(Pair{type, &c, &added});
    }
    for (const auto& child : original.GetChildren()) {
        if (_cut) break;
        if (auto c = CopyStructure(*child)) copy->AddChild(std::move(c));
    }
    return copy;
}

Object* TreeCopier::FindCopy(const Object* original) const {
    const auto it = _copies.find(original);
    return it == _copies.end() ? nullptr : it->second;
}

}  // namespace engine
