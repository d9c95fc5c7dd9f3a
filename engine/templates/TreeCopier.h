#pragma once
// Copies a scene-object tree: names, tags, layers, active flags, local transforms, components with
// their declared fields. References that point inside the copied tree are moved to the copy's
// objects; references to anything outside stay as they are; assets are shared. The copy is
// detached, so no hook runs until it is attached to a scene.
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class TreeCopier final : public FieldCopyContext {
public:
    explicit TreeCopier(const ComponentRegistry& registry) : _registry(registry) {}

    // A component whose type is not registered cannot be made again: it is left out, with an error.
    std::unique_ptr<SceneObject> Copy(const SceneObject& original);
    // After Copy: the copy of an object, transform or component of the original tree.
    Object* FindCopy(const Object* original) const override;

private:
    std::unique_ptr<SceneObject> CopyStructure(const SceneObject& original);

    struct Pair {
        const ComponentRegistry::TypeInfo* Type;
        const Component* Source;
        Component* Copy;
    };
    const ComponentRegistry& _registry;
    std::unordered_map<const Object*, Object*> _copies;
    std::vector<Pair> _components;
};

}  // namespace engine
