#pragma once
// Copies a scene-object tree: names, tags, layers, active flags, local transforms, components with
// their declared fields. References that point inside the copied tree are moved to the copy's
// objects; references to anything outside stay as they are; assets are shared. The copy is
// detached, so no hook runs until it is attached to a scene.
//
// At most `maxObjects` scene objects and components (transforms included) are made: past that the
// copy stops, leaving out the rest of the tree, with one error line. The root is always copied.
// References into the part left out keep pointing at the original.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class TreeCopier final : public FieldCopyContext {
public:
    explicit TreeCopier(const ComponentRegistry& registry, size_t maxObjects = SIZE_MAX)
        : _registry(registry), _maxObjects(maxObjects) {}

    // A component whose type is not registered cannot be made again: it is left out, with an error.
    std::unique_ptr<SceneObject> Copy(const SceneObject& original);
    // After Copy: the copy of an object, transform or component of the original tree.
    Object* FindCopy(const Object* original) const override;
    // After Copy: whether the cap left part of the tree out.
    bool WasCut() const { return _cut; }

private:
    std::unique_ptr<SceneObject> CopyStructure(const SceneObject& original);
    bool Take(size_t count, const SceneObject& at);

    struct Pair {
        const ComponentRegistry::TypeInfo* Type;
        const Component* Source;
        Component* Copy;
    };
    const ComponentRegistry& _registry;
    size_t _maxObjects;
    size_t _made = 0;
    bool _cut = false;
    const SceneObject* _original = nullptr;
    std::unordered_map<const Object*, Object*> _copies;
    std::vector<Pair> _components;
};

}  // namespace engine
