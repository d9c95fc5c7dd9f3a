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
//
// The caps of Template.h: a node deeper than MaxDepth (or a nested copy that would reach past it)
// is left out. At MaxObjects objects or MaxCopiedBytes of copied template text the load stops,
// leaving out that node and the rest of the file. A nested template loads inside the load that
// names it: along such a chain at most 2 * MaxDepth nodes may be open at once (a longer chain
// could never fit the depth cap), past that the node is left out. Only the first cap reached in
// a load gives a line. The last three mark the template cut: a template naming a cut one leaves
// that node out and is cut in turn, without another line, so a template bomb gives one line.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Template.h"

namespace engine {
class Resources;

class TemplateLoader final : public FieldLoadContext {
public:
    TemplateLoader(Resources& resources, const ComponentRegistry& registry, std::string source);

    std::unique_ptr<SceneObject> Build(const Json& json, const std::string& rootName);
    // After Build: the tree's depth, objects and whether a cap cut it (Bytes counts only the
    // nested copies; the caller adds its own text).
    const Template::Extent& GetExtent() const { return _extent; }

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
                                           const std::string& defaultName, int depth);
    std::unique_ptr<SceneObject> CopyNested(const Json& t, const std::string& here, int depth);
    // False (and the load's one cap line, then stopping the load) when `count` more objects
    // would pass MaxObjects.
    bool TakeObjects(size_t count, const std::string& path, const std::string& field);
    // Depth leaves out one node; Spread also marks the result cut; Stop also ends the load.
    enum class CapKind { Depth, Spread, Stop };
    // Leaves out the node at `path` for a cap; only the first cap of a load is reported.
    void Cut(const std::string& path, const std::string& field, const std::string& problem, CapKind kind);
    // The node's own settings (SceneObject::DeclareFields) but its name.
    void ApplySettings(const Json& node, SceneObject& object, const std::string& path);
    void AddComponents(const Json& list, SceneObject& object, const std::string& path);
    void AddOverrides(const Json& set, SceneObject& object, const std::string& path);
    void LoadPendingFields();
    void Report(const std::string& objectPath, const std::string& field, const std::string& problem) const;

    Resources& _resources;
    const ComponentRegistry& _registry;
    std::string _source;
    SceneObject* _root = nullptr;
    std::vector<Pending> _pending;
    Template::Extent _extent;
    bool _stopped = false;  // an objects or bytes cap was reached: nothing more is built
    bool _capReported = false;
};

}  // namespace engine
