#pragma once
// Writes live objects back out through their declared fields: as template JSON that loads into
// the same tree, and as the scene-state dump (every active object with its path, world position
// and its components' fields).
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Scene;
class Resources;

class TemplateWriter final : public FieldDumpContext {
public:
    // `resources` names assets by path; without it asset fields are written as null.
    TemplateWriter(const ComponentRegistry& registry, const Resources* resources)
        : _registry(registry), _resources(resources) {}

    // Template JSON of `root` and its subtree (nested templates come out flattened). References to
    // objects outside the subtree are written as null; values equal to the defaults are left out.
    // A component of an unregistered type cannot be written: it is left out with an error line.
    Json WriteTemplate(const SceneObject& root);

    // [ { "path": "Root/A", "position": [x, y, z], "components": [ {"type": ..., fields} ] }, ... ]
    // for every object active in the hierarchy, depth first; references are full scene paths.
    Json WriteSceneState(const Scene& scene);

    Json DumpObjectRef(const SceneObject& target) const override;
    std::string GetAssetPath(const void* asset) const override;
    const ComponentRegistry* GetRegistry() const override { return &_registry; }

private:
    Json WriteNode(const SceneObject& o) const;
    Json WriteComponent(const Component& c, const ComponentRegistry::TypeInfo& type) const;

    const ComponentRegistry& _registry;
    const Resources* _resources;
    const SceneObject* _root = nullptr;  // null while writing the scene state
    Json _nodeDefaults;                  // a fresh node's settings, by name
};

}  // namespace engine
