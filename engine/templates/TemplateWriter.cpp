/*
 * Writes objects out by walking the tree and dumping each declared field, with the writer itself
 * passed as the context that the fields call back for references and asset paths. Both entry
 * points share WriteComponent and differ in _root: while it is set, references become paths below
 * that object, and while it is null they become full scene paths. _root and _nodeDefaults are
 * state of the running call, so one writer cannot serve two calls at once.
 */
#include "engine/templates/TemplateWriter.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

Json Vec3(const glm::vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

}  // namespace

Json TemplateWriter::WriteTemplate(const SceneObject& root) {
    _root = &root;
    // A setting equal to a fresh node's is left out.
    const auto fresh = SceneObject::Create();
    // The defaults are dumped through the same entries as the real nodes, so WriteNode can compare
    // the two as plain JSON, and at() finds every setting by name.
    _nodeDefaults = Json::object();
    for (const FieldEntry& setting : FieldsOf<SceneObject>().GetEntries())
        _nodeDefaults[setting.Name] = setting.Dump(fresh.get(), *this);
    Json out = WriteNode(root);
    _root = nullptr;
    return out;
}

Json TemplateWriter::WriteNode(const SceneObject& o) const {
    Json node = Json::object();
    for (const FieldEntry& setting : FieldsOf<SceneObject>().GetEntries()) {
        Json value = setting.Dump(&o, *this);
        // The name always comes out: a root without one would take its file's name on load.
        if (setting.Name == "name" || value != _nodeDefaults.at(setting.Name))
            node[setting.Name] = std::move(value);
    }

    Json components = Json::array();
    const auto& all = o.GetAllComponents();
    // Index 0 is the transform, which gets no component entry of its own.
    for (size_t i = 1; i < all.size(); ++i) {
        const Component& c = *all[i];
        const ComponentRegistry::TypeInfo* type = _registry.FindFor(c);
        if (!type) {
            Log::Error("cannot write a component of unregistered type " +
                       field_detail::TypeIdName(typeid(c)) + " on " + o.GetPath());
            continue;
        }
        components.push_back(WriteComponent(c, *type));
    }
    if (!components.empty()) node["components"] = std::move(components);

    Json children = Json::array();
    for (const auto& child : o.GetChildren())
        children.push_back(WriteNode(*child));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

Json TemplateWriter::WriteComponent(const Component& c, const ComponentRegistry::TypeInfo& type) const {
    Json entry = Json::object();
    entry["type"] = type.GetName();
    if (!c.IsEnabled()) entry["enabled"] = false;
    Json fields = type.DumpFields(c, *this);
    for (auto& [key, value] : fields.items())
        entry[key] = std::move(value);
    return entry;
}

Json TemplateWriter::WriteSceneState(const Scene& scene) {
    _root = nullptr;
    Json objects = Json::array();
    scene.ForEachObject(
        [&](SceneObject& o) {
            Json entry = Json::object();
            entry["path"] = o.GetPath();
            entry["position"] = Vec3(o.GetTransform().GetPosition());
            Json components = Json::array();
            const auto& all = o.GetAllComponents();
            // Unlike in WriteNode, a component of an unregistered type is skipped here without an
            // error line.
            for (size_t i = 1; i < all.size(); ++i)
                if (const auto* type = _registry.FindFor(*all[i]))
                    components.push_back(WriteComponent(*all[i], *type));
            entry["components"] = std::move(components);
            objects.push_back(std::move(entry));
        },
        false);
    return objects;
}

// Climbs from the target towards _root, putting each name in front. For B under A under the root,
// the path grows from "B" to "A/B" and is returned on reaching the root, whose own name stays out
// because the test comes first. The root itself gives an empty path.
Json TemplateWriter::DumpObjectRef(const SceneObject& target) const {
    if (!_root) return Json{{"ref", target.GetPath()}};
    std::string path;
    for (const SceneObject* o = &target; o; o = o->GetParent()) {
        if (o == _root) return Json{{"ref", path}};
        path = path.empty() ? o->GetName() : o->GetName() + "/" + path;
    }
    return nullptr;  // outside the written tree
}

std::string TemplateWriter::GetAssetPath(const void* asset) const {
    return _resources ? _resources->GetPathOf(asset) : std::string();
}

}  // namespace engine
