#include "engine/templates/TemplateLoader.h"

#include <array>
#include <optional>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "engine/templates/TreeCopier.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 11> kNodeKeys{"name",     "position", "rotation", "scale",
                                                     "active",   "layer",    "tag",      "components",
                                                     "children", "template", "set"};

bool IsNodeKey(std::string_view key) {
    for (const std::string_view k : kNodeKeys)
        if (k == key) return true;
    return false;
}

}  // namespace

TemplateLoader::TemplateLoader(Resources& resources, const ComponentRegistry& registry, std::string source)
    : _resources(resources), _registry(registry), _source(std::move(source)) {}

void TemplateLoader::Report(const std::string& objectPath, const std::string& field,
                            const std::string& problem) const {
    std::string line = _source + ": " + objectPath + ": ";
    if (!field.empty()) line += field + ": ";
    Log::Error(line + problem);
}

SceneObject* TemplateLoader::FindObject(std::string_view path) const {
    if (!_root) return nullptr;
    return path.empty() ? _root : _root->FindChild(path);
}

std::unique_ptr<SceneObject> TemplateLoader::Build(const Json& json, const std::string& rootName) {
    _pending.clear();
    if (!json.is_object()) {
        Report(rootName, "", "a template must be a JSON object, got " + field_detail::Describe(json));
        return nullptr;
    }
    auto root = BuildNode(json, "", rootName);
    if (!root) return nullptr;
    // Fields once the whole tree stands, so references may point anywhere in it.
    _root = root.get();
    LoadPendingFields();
    _root = nullptr;
    _pending.clear();
    return root;
}

std::unique_ptr<SceneObject> TemplateLoader::BuildNode(const Json& node, const std::string& parentPath,
                                                       const std::string& defaultName) {
    auto pathOf = [&](const std::string& name) {
        return parentPath.empty() ? name : parentPath + "/" + name;
    };
    std::optional<std::string> name;
    if (const auto it = node.find("name"); it != node.end()) {
        if (it->is_string())
            name = it->get<std::string>();
        else
            Report(pathOf(defaultName), "name", "expected a string, got " + field_detail::Describe(*it));
    }

    std::unique_ptr<SceneObject> object;
    if (const auto t = node.find("template"); t != node.end()) {
        const std::string here = pathOf(name.value_or(defaultName));
        if (!t->is_string()) {
            Report(here, "template", "expected a resource path, got " + field_detail::Describe(*t));
            return nullptr;
        }
        const auto& ref = t->get_ref<const Json::string_t&>();
        if (!Resources::IsSafePath(ref)) {
            Report(here, "template",
                   "unsafe resource path " + t->dump(-1, ' ', false, Json::error_handler_t::replace));
            return nullptr;
        }
        if (_resources.IsLoading<Template>(ref)) {
            Report(here, "template", "nesting cycle through \"" + ref + "\"");
            return nullptr;
        }
        const auto nested = _resources.Load<Template>(ref);
        if (!nested) {
            Report(here, "template", "cannot load template \"" + ref + "\"");
            return nullptr;
        }
        object = TreeCopier(_registry).Copy(nested->GetRoot());
        if (name) object->SetName(*name);
    } else {
        object = SceneObject::Create(name.value_or(defaultName));
    }
    const std::string path = pathOf(object->GetName());

    for (const auto& [key, value] : node.items())
        if (!IsNodeKey(key)) Report(path, key, "unknown key");

    ApplyPlacement(node, *object, path);
    if (const auto it = node.find("components"); it != node.end()) AddComponents(*it, *object, path);
    if (const auto it = node.find("set"); it != node.end()) AddOverrides(*it, *object, path);
    if (const auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Report(path, "children", "expected a list, got " + field_detail::Describe(*it));
        } else {
            for (const Json& child : *it) {
                if (!child.is_object()) {
                    Report(path, "children",
                           "a child must be an object, got " + field_detail::Describe(child));
                    continue;
                }
                if (auto c = BuildNode(child, path, "SceneObject")) object->AddChild(std::move(c));
            }
        }
    }
    return object;
}

void TemplateLoader::ApplyPlacement(const Json& node, SceneObject& object, const std::string& path) {
    Transform& t = object.GetTransform();
    if (const auto it = node.find("position"); it != node.end()) {
        glm::vec3 p = t.GetLocalPosition();
        if (FieldCodec<glm::vec3>::Load(*it, p, *this))
            t.SetLocalPosition(p);
        else
            Report(path, "position", Error);
    }
    if (const auto it = node.find("rotation"); it != node.end()) {
        glm::quat q = t.GetLocalRotation();
        if (FieldCodec<glm::quat>::Load(*it, q, *this))
            t.SetLocalRotation(q);
        else
            Report(path, "rotation", Error);
    }
    if (const auto it = node.find("scale"); it != node.end()) {
        glm::vec3 s = t.GetLocalScale();
        if (it->is_number())
            t.SetLocalScale(glm::vec3(it->get<float>()));
        else if (FieldCodec<glm::vec3>::Load(*it, s, *this))
            t.SetLocalScale(s);
        else
            Report(path, "scale", Error);
    }
    if (const auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean())
            object.SetActive(it->get<bool>());
        else
            Report(path, "active", "expected true or false, got " + field_detail::Describe(*it));
    }
    if (const auto it = node.find("layer"); it != node.end()) {
        if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 31)
            object.SetLayer(it->get<int>());
        else
            Report(path, "layer", "expected a layer 0..31, got " + field_detail::Describe(*it));
    }
    if (const auto it = node.find("tag"); it != node.end()) {
        if (it->is_string())
            object.SetTag(it->get<std::string>());
        else
            Report(path, "tag", "expected a string, got " + field_detail::Describe(*it));
    }
}

void TemplateLoader::AddComponents(const Json& list, SceneObject& object, const std::string& path) {
    if (!list.is_array()) {
        Report(path, "components", "expected a list, got " + field_detail::Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        const auto type = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || type == entry.end() || !type->is_string()) {
            Report(path, where, "expected {\"type\": name, ...}, got " + field_detail::Describe(entry));
            continue;
        }
        const auto& typeName = type->get_ref<const Json::string_t&>();
        const ComponentRegistry::TypeInfo* info = _registry.Find(typeName);
        if (!info) {
            Report(path, where, "unknown component type \"" + typeName + "\"");
            continue;
        }
        std::unique_ptr<Component> made = info->Create();
        if (const auto e = entry.find("enabled"); e != entry.end()) {
            if (e->is_boolean())
                made->SetEnabled(e->get<bool>());
            else
                Report(path, typeName + ".enabled",
                       "expected true or false, got " + field_detail::Describe(*e));
        }
        Component& added = object.AddComponent(std::move(made));
        _pending.push_back(Pending{&added, info, &entry, path, true});
    }
}

void TemplateLoader::AddOverrides(const Json& set, SceneObject& object, const std::string& path) {
    if (!set.is_object()) {
        Report(path, "set", "expected {\"Type\": {fields}}, got " + field_detail::Describe(set));
        return;
    }
    for (const auto& [typeName, fields] : set.items()) {
        const ComponentRegistry::TypeInfo* info = _registry.Find(typeName);
        if (!info) {
            Report(path, "set." + typeName, "unknown component type \"" + typeName + "\"");
            continue;
        }
        Component* target = nullptr;
        for (const auto& c : object.GetAllComponents())
            if (info->IsInstance(*c)) {
                target = c.get();
                break;
            }
        if (!target) {
            Report(path, "set." + typeName, "no " + typeName + " on this object");
            continue;
        }
        if (!fields.is_object()) {
            Report(path, "set." + typeName, "expected {field: value}, got " + field_detail::Describe(fields));
            continue;
        }
        _pending.push_back(Pending{target, info, &fields, path, false});
    }
}

void TemplateLoader::LoadPendingFields() {
    for (const Pending& p : _pending) {
        for (const auto& [key, value] : p.Fields->items()) {
            if (p.SkipEntryKeys && (key == "type" || key == "enabled")) continue;
            const std::string field = p.Type->GetName() + "." + key;
            const FieldEntry* entry = p.Type->FindField(key);
            if (!entry) {
                Report(p.ObjectPath, field, "unknown field");
                continue;
            }
            Error.clear();
            if (!p.Type->LoadField(*p.Target, *entry, value, *this)) Report(p.ObjectPath, field, Error);
        }
    }
}

}  // namespace engine
