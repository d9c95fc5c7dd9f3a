#pragma once
// Builds a template's prototype tree from its JSON.
//
// A node is an object with any of:
//   "name"       string (the root defaults to the file name, other nodes to "SceneObject")
//   "position"   [x, y, z] local;  "rotation" [x, y, z] Euler degrees;  "scale" [x, y, z] or a number
//   "active"     bool;  "layer" 0..31;  "tag" string
//   "components" [ { "type": "Registered Name", "enabled": bool, "<field>": value, ... } ]
//   "children"   [ node, ... ]
//   "template"   resource path of a template whose copy this node is; the node's other keys then
//                override the copy's root ("name", placement, ...), add components and children
//   "set"        { "Type": { "<field>": value } } sets fields of the first such component on the
//                node (after its template was copied)
// References ({"ref": path}) are paths from the root of the file they are written in.
//
// Faults never crash and each is reported with one error line "file: object path: field: problem".
// Malformed JSON or a root that cannot be built loads nothing; any other fault skips what is bad:
// a bad field keeps its default, an unknown component type or a missing nested template (or a
// nesting cycle) leaves that component or node out.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Resources;

class TemplateLoader final : public FieldLoadContext {
public:
    TemplateLoader(Resources& resources, const ComponentRegistry& registry, std::string source);

    std::unique_ptr<SceneObject> Build(const Json& json, const std::string& rootName);

    SceneObject* FindObject(std::string_view path) const override;
    const ComponentRegistry* GetRegistry() const override { return &_registry; }
    Resources* GetResources() const override { return &_resources; }

private:
    struct Pending {
        Component* Target;
        const ComponentRegistry::TypeInfo* Type;
        const Json* Fields;
        std::string ObjectPath;
        bool SkipEntryKeys;  // "type" and "enabled" of a component entry are not fields
    };

    std::unique_ptr<SceneObject> BuildNode(const Json& node, const std::string& parentPath,
                                           const std::string& defaultName);
    void ApplyPlacement(const Json& node, SceneObject& object, const std::string& path);
    void AddComponents(const Json& list, SceneObject& object, const std::string& path);
    void AddOverrides(const Json& set, SceneObject& object, const std::string& path);
    void LoadPendingFields();
    void Report(const std::string& objectPath, const std::string& field, const std::string& problem) const;

    Resources& _resources;
    const ComponentRegistry& _registry;
    std::string _source;
    SceneObject* _root = nullptr;
    std::vector<Pending> _pending;
};

}  // namespace engine
